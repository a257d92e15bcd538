// The walkthrough video maker: a short script is encoded into a playable H.264 video of the expected length, and
// a script that fails leaves no video behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/command.h"

namespace kh {
namespace {

namespace fs = std::filesystem;

class WalkthroughVideo : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("kh-walkthrough-" + std::to_string(::getpid()));
  fs::path tool = fs::path(KEYHOLE_BUILD_DIR) / "keyhole-walkthrough";
  void SetUp() override {
    ASSERT_EQ(runCommand("ffmpeg -version 2>&1").status, 0) << "the walkthrough maker needs ffmpeg, which is not installed (./dev installs it)";
    ASSERT_TRUE(fs::exists(tool)) << tool << " is not built: build the target keyhole-walkthrough (./dev build)";
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  int make(const std::string& script, const fs::path& video, std::string& said) {
    std::ofstream(dir / "play.khs") << script;
    CommandRun r = runCommand(tool.string() + " " + (dir / "play.khs").string() + " " + video.string() + " --fps 10 2>&1");
    said = r.output;
    return r.status;
  }
};

TEST_F(WalkthroughVideo, AShortScriptBecomesAVideoOfItsLength) {
  std::string said;
  fs::path video = dir / "short.mp4";
  // 1.2 s shown, then a long wait cut to 1.5 s: 27 frames at 10 a second.
  ASSERT_EQ(make("wait 1200\ntap 400,240\nwait 9000\n", video, said), 0) << said;
  ASSERT_TRUE(fs::exists(video)) << said;
  auto [rc, probe] = runCommand("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=codec_name,width,height,nb_read_frames -of csv=p=0 " + video.string() + " 2>&1");
  EXPECT_EQ(rc, 0) << probe;
  EXPECT_EQ(probe, "h264,800,480,27\n");
}

TEST_F(WalkthroughVideo, AFailingScriptLeavesNoVideo) {
  std::string said;
  fs::path video = dir / "broken.mp4";
  // The first wait is valid and the tap after it fails, so the run breaks off partway through the
  // script.
  EXPECT_NE(make("wait 100\ntap no_such_button\nwait 100\n", video, said), 0);
  EXPECT_NE(said.find("no_such_button"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(video));
  EXPECT_FALSE(fs::exists(dir / "broken.mp4.part.mp4"));
  EXPECT_FALSE(fs::exists(dir / "broken.mp4.data")) << "the run's data folder is removed";
}

}  // namespace
}  // namespace kh
