// The frame map: one table for the whole timeline, and the copy a level author reads in docs/levels.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "level_engine/frame_map.h"
#include "level_engine/screen_layout.h"

namespace kh {
namespace {

// Spans are walked in table order with next holding the frame the coming span must start on: after
// a span of 1 to 4, say, the next must start on 5, so gaps, overlaps and rows out of order all
// fail.
TEST(FrameMap, CoversEveryFrameOnceAndPutsTheFixedLabelsOnTheirScripts) {
  int next = 1;
  for (const FrameSpan& s : frameMap()) {
    EXPECT_EQ(s.first, next) << "a gap or an overlap before frame " << s.first;
    EXPECT_LE(s.first, s.last);
    next = s.last + 1;
  }
  // One past the last span must be one past the timeline, which catches a table that stops short
  // or runs over.
  EXPECT_EQ(next, kFrames + 1);
  const std::pair<const char*, FrameScript> scripts[] = {
      {"start", FrameScript::StartPage},   {"inst", FrameScript::Instructions}, {"init", FrameScript::Init},
      {"s92", FrameScript::Settings},      {"cong", FrameScript::Completion},   {"gover", FrameScript::WinPage}};
  for (auto [label, script] : scripts) {
    // Building a std::string makes the comparison one of text, not of pointers.
    auto it = std::find_if(fixedLabels().begin(), fixedLabels().end(),
                           [&](auto& l) { return std::string(l.first) == label; });
    ASSERT_NE(it, fixedLabels().end()) << label;
    EXPECT_EQ(frameSpan(it->second).script, script) << label;
  }
  // Each inner window's frame runs the inner-window script.
  for (int n = 44; n <= 56; ++n) EXPECT_EQ(frameSpan(innerWindowFrame(n)).script, FrameScript::InnerWindow) << n;
}

TEST(FrameMap, TheDocumentedTableIsTheEnginesOwn) {
  std::ifstream in(std::string(KEYHOLE_TEST_DIR) + "/../docs/levels.md");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  std::string doc = text.str();
  // The opening marker takes in its newline and the closing one does not, so the compared text
  // starts on the table's first line and keeps the newline after its last.
  const std::string open = "<!-- frame map: levelcheck --frame-map -->\n", close = "<!-- end of frame map -->";
  auto a = doc.find(open), b = doc.find(close);
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_EQ(doc.substr(a + open.size(), b - a - open.size()), frameMapTable())
      << "docs/levels.md is out of date: paste the output of levelcheck --frame-map between its markers";
}

}  // namespace
// Compared byte for byte, so even a different final newline fails.
TEST(ScreenLayout, TheGeneratorsCopyIsTheEnginesOwn) {
  std::ifstream in(std::string(KEYHOLE_TEST_DIR) + "/../levels/screen_layout.json");
  ASSERT_TRUE(in) << "levels/screen_layout.json is missing";
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), screenLayout()) << "levels/screen_layout.json is out of date: write the output of levelcheck --layout into it";
}

}  // namespace kh
