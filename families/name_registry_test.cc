#include "families/name_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace dk::families {
namespace {

struct Member {
  std::string_view name;
};
constexpr std::array<Member, 3> kLists = {{{"SEL_NAME"}, {"TEAMS"}, {"SEL_CARD"}}};
constexpr std::array<Member, 2> kForms = {{{"ENT_NAME"}, {"TEAMS"}}};

TEST(NameRegistry, FindsEachNameAtItsKindAndPlace) {
  NameRegistry names;
  names.add_all<Member>(NameKind::kList, kLists);
  names.add("FREBUILD", NameKind::kProcedure, 0);
  const NameRegistry::Entry* card = names.find("SEL_CARD");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->kind, NameKind::kList);
  EXPECT_EQ(card->index, 2u);
  EXPECT_TRUE(names.knows("FREBUILD"));
  EXPECT_FALSE(names.knows("SEL_")) << "only whole names match";
  EXPECT_TRUE(names.repeated().empty());
}

TEST(NameRegistry, ANameOfTwoKindsIsRepeatedOnce) {
  NameRegistry names;
  names.add_all<Member>(NameKind::kList, kLists);
  names.add_all<Member>(NameKind::kForm, kForms);
  names.add("TEAMS", NameKind::kMenu, 0);
  EXPECT_THAT(names.repeated(), ::testing::ElementsAre("TEAMS"));
  EXPECT_EQ(names.find("TEAMS")->kind, NameKind::kList) << "the first one added";
}

}  // namespace
}  // namespace dk::families
