// The music check: a level names a loop the build can make, or fails with the name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "harness.h"
#include "level_engine/level_music.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* kLoop = R"({"name": "harbour", "tempo": 90, "bars": 4,
  "parts": [{"instrument": "musicbox", "notes": [[0, 0, "E5"], [2, 1, "G5"]]}]})";

TEST(LevelMusicCheck, TheNamedLoopMustBeMadeFromTheFolder) {
  json doc;
  {
    std::ifstream in(EngineRun::fixturePath());
    doc = json::parse(in);
  }
  // The process id keeps test runs at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("kh-level-music-" + std::to_string(::getpid()));
  struct Case {
    json music;               // the settings value; null: none
    const char* musicJson;    // the folder's music.json; null: none
    const char* expect;       // the fault, or "" for none
  };
  const std::string at = "root.children[0].settings.music: ";
  // The name bgsnd passes with no music.json, while harbour needs one that describes it. One
  // letter's difference, harbor, is enough to fail, and a number is refused before any file
  // matters.
  const Case cases[] = {
      {nullptr, nullptr, ""},
      {"bgsnd", nullptr, ""},
      {"harbour", kLoop, ""},
      {"harbour", nullptr, "\"harbour\" is not a loop the build can make: there is no music.json beside the document"},
      {"harbor", kLoop, "\"harbor\" is not a loop the build can make: MUSIC describes \"harbour\""},
      {"harbour", "{\"name\": \"harbour\",", "\"harbour\" is not a loop the build can make: MUSIC: not valid JSON"},
      {"harbour", R"({"name": "harbour", "tempo": 90, "bars": 4, "parts": [{"instrument": "banjo"}]})",
       "\"harbour\" is not a loop the build can make: MUSIC: parts[0].instrument: \"banjo\" is not one of"},
      {7, nullptr, "must be the name of a music loop"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder; otherwise the fourth, which expects no music.json,
    // would find the one the third wrote.
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (c.musicJson) std::ofstream(folder / "music.json") << c.musicJson;
    json d = doc;
    // Any music the fixture names is dropped first, so a null case tests a missing setting, not a
    // null one.
    d["root"]["children"][0]["settings"].erase("music");
    if (!c.music.is_null()) d["root"]["children"][0]["settings"]["music"] = c.music;
    auto faults = checkLevelMusic(d, folder);
    std::string expect = c.expect;
    // MUSIC stands for the file's full path, known only at run time, and its 5 letters are swapped
    // for it.
    if (auto m = expect.find("MUSIC"); m != std::string::npos) expect.replace(m, 5, (folder / "music.json").string());
    if (expect.empty()) {
      EXPECT_EQ(faults, std::vector<std::string>{}) << c.music;
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.music << " / " << expect;
      // A search from position 0 tests for a prefix, so an expectation may leave out the end of a
      // message, such as the list of instruments after "is not one of".
      EXPECT_EQ(faults[0].rfind(at + expect, 0), 0u) << faults[0];
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kh
