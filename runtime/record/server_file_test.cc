// What only a collection on a server meets: the server going away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "runtime/record/record_test_util.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk {
namespace {

using ::testing::HasSubstr;
using testing::ItemFile;
using testing::kIdKey;
using testing::kItemDecl;
using testing::ReadIds;
using testing::ScratchDir;
using testing::SetItem;

// A server stopped in the middle of work and started again: the writes it
// acknowledged are all there, the one it could not take says so and leaves
// the buffer as it was typed, and the same call succeeds once the server
// answers again; the record read before the loss can still be put.
TEST(ServerLoss, NothingAcknowledgedIsLostAndTheWriteCanBeMadeAgain) {
  DK_REQUIRE_SERVER();
  auto& server = testing::TestServer::Shared();
  ScratchDir scratch;
  DataDir dir(scratch.path());
  dir.set_database(server.fresh_database());
  std::vector<std::string> stops;
  dir.set_stop_handler([&](const FileDecl&, const Status& st) { stops.push_back(st.text()); });
  ItemFile f(kItemDecl, dir);
  ASSERT_TRUE(IsOk(f.create()));
  for (int id : {1, 2}) {
    SetItem(f, id, "N" + std::to_string(id));
    ASSERT_TRUE(IsOk(f.add()));
  }
  f->ID = 1;
  ASSERT_TRUE(IsOk(f.get(kIdKey)));

  server.kill();
  f->NAME = "TYPED";
  Status st = f.put();
  EXPECT_TRUE(HasCode(st, ErrorCode::kServerLost));
  EXPECT_THAT(st.text(), HasSubstr("THE SERVER IS NOT ANSWERING: "));
  EXPECT_EQ(f->NAME.str(), "TYPED") << "what was typed stays";
  EXPECT_TRUE(HasCode(f.put(), ErrorCode::kServerLost)) << "still gone";

  ASSERT_TRUE(server.start());
  ASSERT_TRUE(IsOk(f.put())) << "the same write once the server answers";
  SetItem(f, 3, "N3");
  ASSERT_TRUE(IsOk(f.add()));
  ASSERT_TRUE(IsOk(f.set(kIdKey)));
  EXPECT_THAT(ReadIds(f), ::testing::ElementsAre(1, 2, 3));
  f->ID = 1;
  ASSERT_TRUE(IsOk(f.get(kIdKey)));
  EXPECT_EQ(f->NAME.str(), "TYPED");
}

// A batch that the loss cut off is gone whole, and says so at its end.
TEST(ServerLoss, ABatchCutOffIsGoneWhole) {
  DK_REQUIRE_SERVER();
  auto& server = testing::TestServer::Shared();
  ScratchDir scratch;
  DataDir dir(scratch.path());
  dir.set_database(server.fresh_database());
  ItemFile f(kItemDecl, dir);
  ASSERT_TRUE(IsOk(f.create()));
  SetItem(f, 1, "N1");
  ASSERT_TRUE(IsOk(f.add()));
  ASSERT_TRUE(IsOk(f.begin_batch()));
  SetItem(f, 2, "N2");
  ASSERT_TRUE(IsOk(f.add()));
  server.kill();
  ASSERT_TRUE(server.start());
  EXPECT_FALSE(f.end_batch().ok());
  EXPECT_EQ(f.records(), 1);
  SetItem(f, 2, "N2");
  EXPECT_TRUE(IsOk(f.add()));
  EXPECT_EQ(f.records(), 2);
}

}  // namespace
}  // namespace dk
