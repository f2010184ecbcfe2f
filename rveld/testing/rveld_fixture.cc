#include "rveld/testing/rveld_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/screen/keys.h"

namespace dk::rveld::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rveld_test_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

RveldFixture::RveldFixture() {
  PortSettings ports;
  ports.ports["LPT1"] = PortDevice{.path = folder.file("LPT1.OUT")};
  ctx = std::make_unique<RveldContext>(folder.path(), term, std::move(ports));
}

}  // namespace dk::rveld::testing
