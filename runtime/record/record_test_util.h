// A small data file declaration and a scratch data directory for the record
// file tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/record/decl.h"
#include "runtime/record/field_types.h"
#include "runtime/record/record_file.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"
#include "runtime/testing/test_server.h"

namespace dk::testing {

// ITEMS.DAT: one field of every type, a group, kept keys (unique and with
// duplicates), an index and a memo.
struct ItemRecord {
  Long ID;
  String<10> NAME;  // NAMES groups NAME and CODE
  String<4> CODE;
  Short YEAR;
  Decimal<5, 2> PRICE;
  Real RATIO;
  Byte FLAG;
};
static_assert(sizeof(ItemRecord) == 4 + 10 + 4 + 2 + 4 + 8 + 1);

inline constexpr FieldDecl kItemFields[] = {
    {"ID", FieldType::kLong, 0, 4},      {"NAMES", FieldType::kGroup, 4, 14},
    {"NAME", FieldType::kString, 4, 10}, {"CODE", FieldType::kString, 14, 4},
    {"YEAR", FieldType::kShort, 18, 2},  {"PRICE", FieldType::kDecimal, 20, 4, 5, 2},
    {"RATIO", FieldType::kReal, 24, 8},  {"FLAG", FieldType::kByte, 32, 1},
};

inline constexpr KeyDecl kItemKeys[] = {
    {"ID_KEY", KeyKind::kKey, true, {"ID"}, 4},
    {"NAME_KEY", KeyKind::kKey, false, {"NAME", "YEAR"}, 12},
    {"UNIQUE_NAME", KeyKind::kKey, true, {"NAMES"}, 14},
    {"PRICE_INDEX", KeyKind::kIndex, false, {"PRICE"}, 4},
    {"RATIO_INDEX", KeyKind::kIndex, false, {"RATIO", "FLAG"}, 9},
};

inline constexpr FileDecl kItemDecl{
    .file_name = "ITEMS.DAT",
    .prefix = "ITM",
    .label = "ITEMS: ",
    .record_size = sizeof(ItemRecord),
    .fields = kItemFields,
    .keys = kItemKeys,
    .memo = {"NOTES", 20},
};

inline constexpr KeyRef kIdKey{&kItemDecl, 0};
inline constexpr KeyRef kNameKey{&kItemDecl, 1};
inline constexpr KeyRef kUniqueName{&kItemDecl, 2};
inline constexpr KeyRef kPriceIndex{&kItemDecl, 3};
inline constexpr KeyRef kRatioIndex{&kItemDecl, 4};

using ItemFile = File<ItemRecord>;

// Where a test's records are kept: the folder's files or a database server.
enum class Backend { kFiles, kServer };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::kFiles ? "Files" : "Server";
}

// The data directory of a test on a backend: the scratch folder, and on the
// server a fresh database of the test server (none when the server cannot
// run: the test's DK_REQUIRE_BACKEND then skips or fails it).
inline DataDir TestDataDir(const ScratchDir& scratch, Backend backend) {
  DataDir dir(scratch.path());
  if (backend == Backend::kServer && !TestServer::ProgramFolder().empty() &&
      TestServer::Shared().running())
    dir.set_database(TestServer::Shared().fresh_database());
  return dir;
}

// A test on the files and on the server, each test run once on each.
#define DK_BACKEND_TESTS(fixture)                                                          \
  INSTANTIATE_TEST_SUITE_P(Backends, fixture,                                              \
                           ::testing::Values(::dk::testing::Backend::kFiles,               \
                                             ::dk::testing::Backend::kServer),             \
                           ::dk::testing::BackendName)

// In SetUp: a test on the server needs the server.
#define DK_REQUIRE_BACKEND(backend) \
  do {                              \
    if ((backend) == ::dk::testing::Backend::kServer) DK_REQUIRE_SERVER(); \
  } while (0)

inline std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Fills the buffer of an item: the fields that tests vary, the rest cleared.
inline void SetItem(ItemFile& f, int id, std::string_view name, int year = 2000,
                    std::string_view code = "") {
  f.clear();
  f->ID = id;
  f->NAME = name;
  f->CODE = code;
  f->YEAR = static_cast<int16_t>(year);
}

// The IDs of the records that a sequence reads from its current position
// on, up to the 33 that ends it.
inline std::vector<int> ReadIds(ItemFile& f, bool forward = true) {
  std::vector<int> ids;
  Status st;
  while ((st = forward ? f.next() : f.previous()).ok()) ids.push_back(f->ID);
  EXPECT_TRUE(dk::testing::HasCode(st, ErrorCode::kNotAvailable)) << st.text();
  return ids;
}

}  // namespace dk::testing
