// The level index: folders, documents, music and videos must be plain names inside the index's folder, and a
// name of any length is refused with a message, never a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "level_engine/level_index.h"
#include "tests/support/test_dir.h"

namespace kh {
namespace {

using nlohmann::json;

TEST(LevelIndex, NamesMustBePlainAndAnyLengthIsRefusedWithAMessage) {
  auto dir = freshTestDir("index");
  // Writes an index of six good levels, with one field of the first replaced when a key is given,
  // and returns the reader's message, or an empty text if the index was accepted.
  auto indexWith = [&](const std::string& key, const std::string& value) {
    json levels = json::array();
    // All six buttons share one folder and document, so the index must accept repeats.
    for (int b = 1; b <= 6; ++b)
      levels.push_back({{"button", b}, {"folder", "a"}, {"document", "level-1.json"}, {"title", "T"},
                        {"music", "cabin"}, {"walkthrough", "level-1.mp4"}});
    if (!key.empty()) levels[0][key] = value;
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(dir / "index.json") << json{{"levels", levels}}.dump();
    std::string error;
    bool read = readLevelIndex(dir / "index.json", error).has_value();
    return read ? std::string() : error;
  };
  // The unchanged index must pass first, or a refusal below could come from something other than
  // the changed field.
  EXPECT_EQ(indexWith("", ""), "");
  EXPECT_EQ(indexWith("document", "level-12.json"), "");
  struct Case {
    const char* key;
    std::string value;
    const char* says;
  };
  // The document of 200000 digits fits level-N.json in form, so it is refused as not plain;
  // level-1.json.bak shows that the pattern must reach the end of the name.
  for (const Case& c : std::vector<Case>{{"folder", "..", "is not a plain name"},
                                         {"folder", ".hidden", "is not a plain name"},
                                         {"folder", "a/b", "is not a plain name"},
                                         {"music", "-x", "is not a plain name"},
                                         {"folder", std::string(200000, 'a'), "is not a plain name"},
                                         {"document", "level-x.json", "is not named level-N.json"},
                                         {"document", "level-.json", "is not named level-N.json"},
                                         {"document", "level-" + std::string(200000, '1') + ".json",
                                          "is not a plain name"},
                                         {"document", "level-1.json.bak", "is not named level-N.json"}}) {
    // Long values are cut to 40 characters to keep failure output readable.
    SCOPED_TRACE(std::string(c.key) + " " + c.value.substr(0, 40));
    std::string error = indexWith(c.key, c.value);
    EXPECT_NE(error.find(c.says), std::string::npos) << error.substr(0, 200);
  }
}

}  // namespace
}  // namespace kh
