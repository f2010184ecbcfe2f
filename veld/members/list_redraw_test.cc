// Two stations on one database: a list shows the other station's writes
// without a key.
#include <poll.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/testing/status_check.h"
#include "runtime/testing/test_server.h"
#include "veld/members/lists_forms_fixture.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

class ListOnServer : protected dk::testing::OnTestServer, public ListsFormsTest {
 protected:
  void SetUp() override { DK_REQUIRE_SERVER(); }
  // Waits until word of a write reached this station's watch (at most 5 s).
  void WaitForWord() {
    pollfd word{.fd = ctx().change_watch.socket(), .events = POLLIN, .revents = 0};
    ASSERT_GE(word.fd, 0) << "the list listens";
    ASSERT_EQ(::poll(&word, 1, 5000), 1) << "no word of the other station's write";
  }
};

// Station two's player whose last name is `last`, read into its buffer.
void FindPlayer(VeldContext& station, std::string_view last) {
  ASSERT_TRUE(IsOk(station.PLA.set_record_order()));
  while (station.PLA.next().ok())
    if (station.PLA->LAST.str() == last) return;
  FAIL() << last << " is not there";
}

TEST_F(ListOnServer, AnotherStationsAddChangeAndDeleteShowWithoutAKey) {
  AddPlayer("AARON");
  AddPlayer("MAYS");
  ASSERT_FALSE(ctx().dir.database().empty());
  ScriptTerminal other_term;
  dk::testing::ScratchDir other_folder;
  VeldContext other(other_folder.path(), other_term);
  ASSERT_EQ(other.dir.database(), ctx().dir.database()) << "one database, two stations";
  dk::testing::CollectionBuilder other_build{other};
  const std::vector<std::function<void()>> writes = {
      [&] { other_build.AddPlayer({.LAST = "RUTH", .FIRST = "BABE"}); },
      [&] {
        FindPlayer(other, "MAYS");
        other.PLA->LAST = "MANTLE";
        ASSERT_TRUE(IsOk(other.PLA.put()));
      },
      [&] {
        FindPlayer(other, "AARON");
        ASSERT_TRUE(IsOk(other.PLA.erase()));
      },
  };
  // At each wait of the list: the screen it shows, then the next write.
  std::vector<std::string> screens;
  term.before_read = [&] {
    if (term.keys_left() != 0) return;
    screens.push_back(term.dump());
    if (screens.size() > writes.size()) {
      term.type(key::kReject);
      return;
    }
    writes[screens.size() - 1]();
    WaitForWord();
  };
  Run("SEL_NAME");
  term.before_read = nullptr;
  ASSERT_EQ(screens.size(), 4u);
  auto shows = [&](size_t k, std::string_view name) {
    return screens[k].find(name) != std::string::npos;
  };
  EXPECT_TRUE(shows(0, "AARON") && shows(0, "MAYS") && !shows(0, "RUTH")) << screens[0];
  EXPECT_TRUE(shows(1, "RUTH")) << "the add: " << screens[1];
  EXPECT_TRUE(shows(2, "MANTLE") && !shows(2, "MAYS")) << "the change: " << screens[2];
  EXPECT_TRUE(!shows(3, "AARON") && shows(3, "MANTLE") && shows(3, "RUTH"))
      << "the delete: " << screens[3];
}

// On a folder's files nothing listens, and a list's wait reads keys only.
TEST_F(ListsFormsTest, OnFilesAListHearsNothing) {
  EXPECT_FALSE(ctx().change_watch.on_server());
  AddPlayer("AARON");
  Run("SEL_NAME");
  EXPECT_EQ(term.waited_ms(), 0) << "no timed waits for word";
}

}  // namespace
}  // namespace dk::veld
