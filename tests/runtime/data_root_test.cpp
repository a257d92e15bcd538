// Where the game finds its data: installed beside itself, in the build tree its marker names, or where
// KEYHOLE_ASSETS says; and a clear account of where it looked when none holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/data_root.h"

namespace kh {
namespace {

namespace fs = std::filesystem;

class DataRootTest : public ::testing::Test {
 protected:
  fs::path tmp = fs::temp_directory_path() / ("keyhole-data-root-" + std::to_string(::getpid()));
  void SetUp() override { fs::remove_all(tmp); }
  void TearDown() override { fs::remove_all(tmp); }
  // A folder holding the game's data, with the made files when `made`.
  fs::path data(const std::string& rel, bool made = false) {
    fs::create_directories(tmp / rel / "art" / "kit");
    fs::create_directories(tmp / rel / "levels");
    if (made) fs::create_directories(tmp / rel / "sounds");
    return tmp / rel;
  }
  void marker(const std::string& dir, const fs::path& source) {
    fs::create_directories(tmp / dir);
    std::ofstream(tmp / dir / kBuildTreeMarker) << source.string() << "\n";
  }
};

TEST_F(DataRootTest, FoundInstalledThenInTheBuildTreeAndTheEnvironmentOverridesBoth) {
  fs::path installed = data("usr/share/keyhole", true);
  DataRoot d = findDataRoot(tmp / "usr/bin/keyhole", nullptr);
  ASSERT_TRUE(d.found) << d.problem;
  EXPECT_EQ(d.root, installed.string());
  EXPECT_EQ(d.generated, installed.string());
  EXPECT_EQ(findDataRoot(tmp / "usr/games/keyhole", nullptr).root, installed.string());

  // The build tree: sources where the marker says, the made files in assets/ beside the binary.
  fs::path source = data("src");
  marker("src/build", source);
  d = findDataRoot(tmp / "src/build/keyhole", nullptr);
  ASSERT_TRUE(d.found) << d.problem;
  EXPECT_EQ(d.root, source.string());
  EXPECT_EQ(d.generated, (tmp / "src/build/assets").string());

  // An installed copy is taken before a marker beside it.
  marker("usr/bin", source);
  EXPECT_EQ(findDataRoot(tmp / "usr/bin/keyhole", nullptr).root, installed.string());

  // KEYHOLE_ASSETS: an installed layout brings its made files; a source layout keeps those found.
  fs::path other = data("other", true);
  d = findDataRoot(tmp / "src/build/keyhole", other.c_str());
  EXPECT_EQ(d.root, other.string());
  EXPECT_EQ(d.generated, other.string());
  d = findDataRoot(tmp / "usr/bin/keyhole", source.c_str());
  EXPECT_EQ(d.root, source.string());
  EXPECT_EQ(d.generated, installed.string());
  EXPECT_EQ(findDataRoot(tmp / "usr/bin/keyhole", "").root, installed.string());
}

TEST_F(DataRootTest, MissingDataNamesEveryPlaceLookedIn) {
  struct Case {
    const char* what;
    fs::path exe;
    std::string env;
    std::vector<std::string> named;
  };
  data("src/levels-only");
  fs::remove_all(tmp / "src/levels-only/art");
  marker("build", tmp / "src/levels-only");
  marker("empty-marker", "");
  const std::vector<Case> cases = {
      {"nothing anywhere", tmp / "copy/bin/keyhole", "", {(tmp / "copy/share/keyhole").string(), "no build tree"}},
      {"a marker naming a folder without art", tmp / "build/keyhole", "",
       {(tmp / "src/levels-only").string(), (tmp / "build" / kBuildTreeMarker).string()}},
      {"an empty marker", tmp / "empty-marker/keyhole", "", {"no build tree"}},
      {"KEYHOLE_ASSETS naming nothing", tmp / "copy/bin/keyhole", (tmp / "nowhere").string(),
       {(tmp / "nowhere").string(), "KEYHOLE_ASSETS"}},
  };
  for (const Case& c : cases) {
    DataRoot d = findDataRoot(c.exe, c.env.empty() ? nullptr : c.env.c_str());
    EXPECT_FALSE(d.found) << c.what;
    for (const std::string& s : c.named) EXPECT_NE(d.problem.find(s), std::string::npos) << c.what << ": " << d.problem;
  }
  // KEYHOLE_ASSETS overrides: a bad one is not rescued by an installed copy.
  data("copy/share/keyhole");
  EXPECT_FALSE(findDataRoot(tmp / "copy/bin/keyhole", (tmp / "nowhere").c_str()).found);
}

}  // namespace
}  // namespace kh
