// Assertions on a record status that print its code and text when they
// fail ("status 40: CREATES DUPLICATE KEY"), not only "false":
//
//   ASSERT_TRUE(IsOk(file.add())) << file.decl().file_name;
//   EXPECT_TRUE(HasCode(file.get(key), ErrorCode::kRecordNotFound));
#pragma once

#include <gtest/gtest.h>

#include "runtime/record/status.h"

namespace dk::testing {

inline ::testing::AssertionResult IsOk(const Status& status) {
  if (status.ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "status " << static_cast<int>(status.code()) << ": " << status.text();
}

inline ::testing::AssertionResult HasCode(const Status& status, ErrorCode code) {
  if (status.code() == code) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "status " << static_cast<int>(status.code()) << ": " << status.text()
         << ", not the expected " << static_cast<int>(code);
}

}  // namespace dk::testing
