#include "rveld/reports/tie_sorter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dk::rveld {
namespace {

struct Sums {
  int64_t a, b;
};

// Every record comes back once, in the order of its tie key and, among
// equal keys, of its place, with its bytes and values whole; whether the
// run fits in memory or is merged from chunks, and run after run.
TEST(TieSorter, GivesEveryRecordBackInTieOrderWhateverTheBuffer) {
  const std::vector<std::string> orders = {"M", "A", "Z", "A", "M", "B", "A", "Z", "C"};
  for (size_t buffer : {size_t{1}, size_t{2}, size_t{3}, size_t{8192}}) {
    SCOPED_TRACE("buffer " + std::to_string(buffer));
    TieSorter sorter(buffer);
    for (int run = 0; run < 2; ++run) {
      sorter.start();
      for (size_t k = 0; k < orders.size(); ++k) {
        const auto place = static_cast<int64_t>(k);
        ASSERT_TRUE(sorter.add({.order = orders[k],
                                .place = place,
                                .bytes = std::string(k + 1, static_cast<char>('a' + k)),
                                .tie_bytes = std::string(1, '\0') + std::to_string(run),
                                .values = Amounts::Of(Sums{place, -place}),
                                .value_text = "v" + std::to_string(k)}));
      }
      ASSERT_TRUE(sorter.finish());
      std::string got;
      Tie tie;
      while (sorter.next(&tie)) {
        const auto k = static_cast<size_t>(tie.place);
        got += tie.order + std::to_string(k) + " ";
        EXPECT_EQ(tie.bytes, std::string(k + 1, static_cast<char>('a' + k)));
        EXPECT_EQ(tie.tie_bytes, std::string(1, '\0') + std::to_string(run));
        EXPECT_EQ(tie.values.as<Sums>().a, tie.place);
        EXPECT_EQ(tie.values.as<Sums>().b, -tie.place);
        EXPECT_EQ(tie.value_text, "v" + std::to_string(k));
      }
      EXPECT_TRUE(sorter.status().ok()) << sorter.status().text();
      EXPECT_EQ(got, "A1 A3 A6 B5 C8 M0 M4 Z2 Z7 ") << "run " << run;
    }
  }
}

}  // namespace
}  // namespace dk::rveld
