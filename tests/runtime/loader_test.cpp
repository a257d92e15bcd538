/*
 * Turns JSON documents into clip trees and checks both the result and the way bad input is
 * refused. parseDocument guards the text, build makes clips from a parsed document and collects
 * errors, and load does both for a file and attaches the root to a holder. A load's success
 * callback arrives when the stage next advances, not inside the call, so tests advance time before
 * looking. Files live in a temporary directory that is also the base for art paths. Kinds come
 * from the registry or from the document's own symbols.
 */
#include <gtest/gtest.h>

#include <memory>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/loader.h"
#include "runtime/stage.h"

namespace kh {
namespace {

using nlohmann::json;

class LoaderTest : public ::testing::Test {
 protected:
  // Declaration order matters: the loader is constructed from the stage and the registry, so both
  // must come before it.
  Stage stage;
  KindRegistry kinds;
  Loader loader{stage, kinds};
  // The process id keeps test processes running at the same time from deleting each other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kh-loader-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed out.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

TEST_F(LoaderTest, BuildsTimelineWithSymbolsAndRegisteredKinds) {
  int made = 0;
  kinds.add("Counter", [&](const json& node, LoadContext&) {
    ++made;
    auto c = std::make_shared<Clip>("Counter");
    // The script is stored in the clip, so it captures a raw pointer; a shared one would make the
    // clip own itself and never be freed. The node must have a "settings" object, since a const
    // json cannot be indexed by a missing key.
    c->setFrameScript(1, [c = c.get(), start = node["settings"].value("start", 0)] { c->setX(start); });
    return c;
  });
  json doc = json::parse(R"({
    "symbols": {"Dot": {"art": {"ellipse": [0, 0, 10, 10], "fill": "#ff0000"}}},
    "root": {"name": "levelRoot", "children": [
      {"name": "gameMc", "frames": 4, "labels": {"start": 1, "s1": 3}, "children": [
        {"kind": "Dot", "name": "dot", "from": 3, "to": 4, "x": 5},
        {"kind": "Counter", "name": "counter", "from": 1, "to": 1, "settings": {"start": 7}}
      ]}
    ]}})");
  std::vector<std::string> errors;
  ClipPtr root = loader.build(doc, dir, errors);
  ASSERT_TRUE(root) << (errors.empty() ? "" : errors[0]);
  stage.root().addChild(root);
  Clip* game = root->child("gameMc");
  ASSERT_NE(game, nullptr);
  // The 7 comes from the counter's frame 1 script, which shows that the factory received the
  // node's settings and that the script has run by now.
  EXPECT_EQ(game->child("counter")->x(), 7);
  EXPECT_EQ(game->child("dot"), nullptr);
  // Label s1 is frame 3. The dot spans 3 to 4 and so appears, while the counter spans frame 1
  // alone and is taken away.
  game->gotoAndStop("s1");
  ASSERT_NE(game->child("dot"), nullptr);
  EXPECT_EQ(game->child("dot")->x(), 5);
  EXPECT_EQ(game->child("counter"), nullptr);
  EXPECT_EQ(game->currentLabel(), "s1");
}

TEST_F(LoaderTest, FaultsNameTheirPlace) {
  struct Case {
    const char* doc;
    const char* expect;
  };
  // Each document has one fault, and the expected text is a fragment of the first error, most of
  // them opening with the path to the node. Symbol A places itself, so the build has to end at a
  // depth limit rather than recurse for good.
  for (auto [doc, expect] : std::vector<Case>{
           {R"({"root": {"children": [{"kind": "Nope"}]}})", "root.children[0]: unknown kind \"Nope\""},
           {R"({"root": {"frames": 2, "labels": {"x": 3}}})", "root: label \"x\" is not on a frame"},
           {R"({"root": {"art": {"svg": "missing.svg", "box": [0, 0, 1, 1]}}})", "root.art: art file not found"},
           {R"({"root": {"frames": 2, "children": [{"from": 2, "to": 5}]}})", "root.children[0]: span is outside"},
           {R"({"symbols": {"A": {"kind": "A"}}, "root": {"kind": "A"}})", "nested too deep"},
           {R"({"nothing": 1})", "document: no root"}}) {
    std::vector<std::string> errors;
    EXPECT_EQ(loader.build(json::parse(doc), dir, errors), nullptr) << doc;
    ASSERT_FALSE(errors.empty()) << doc;
    EXPECT_NE(errors[0].find(expect), std::string::npos) << errors[0];
  }
}

// A list `depth` deep, in the text form.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string repeat(const std::string& part, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += part;
  return out;
}

TEST(ParseDocument, NestingPastTheBoundIsRefusedNamingThePlace) {
  struct Case {
    std::string text;
    const char* expect;  // empty: accepted
  };
  const std::size_t bound = kMaxDocumentDepth;
  // Exactly 200 levels pass and 201 fail, with objects counted like lists. The reported path is
  // cut after eight steps: root, children, [1], settings, x and three [0]. The million-deep list
  // must be refused without following it all the way down, which could exhaust the call stack.
  for (const auto& [text, expect] : std::vector<Case>{
           {nested(bound), ""},
           {nested(bound + 1), "[0][0][0][0][0][0][0]...: lists and objects nested deeper than 200"},
           {R"({"root": {"children": [{}, {"settings": {"x": )" + nested(1000000) + "}}]}}",
            "root.children[1].settings.x[0][0][0]...: lists and objects nested deeper"},
           {repeat(R"({"a": )", 300) + "1" + std::string(300, '}'), "a.a.a.a.a.a.a.a...: lists and objects"},
           {"{ not json", "not a valid document"},
           {R"({"a": 1} trailing)", "not a valid document"}}) {
    std::string error;
    auto doc = parseDocument(text, error);
    if (!*expect) {
      EXPECT_TRUE(doc) << error;
      continue;
    }
    // Cut short because one of these texts is two million brackets long.
    EXPECT_FALSE(doc) << text.substr(0, 60);
    EXPECT_NE(error.find(expect), std::string::npos) << error;
  }
}

TEST_F(LoaderTest, SymbolsPlacingEachOtherManyTimesAreRefused) {
  // Twenty symbols, each placing the next three times: billions of nodes, were it built.
  json doc = {{"symbols", json::object()}, {"root", {{"kind", "B0"}}}};
  // B0 to B19 each place three of the next, so the last level alone would hold 3^20, about 3.5
  // billion nodes. The nesting is only some twenty levels, so a depth limit does not catch this;
  // the node count has to.
  for (int i = 0; i < 20; ++i) {
    json kid = {{"kind", "B" + std::to_string(i + 1)}};
    // The inner braces make a JSON array of three nodes, and the outer pair makes an object with
    // the key "children".
    doc["symbols"]["B" + std::to_string(i)] = {{"children", {kid, kid, kid}}};
  }
  // The last symbol must exist, or the B20 nodes would be an unknown kind, a different fault.
  doc["symbols"]["B20"] = json::object();
  std::vector<std::string> errors;
  EXPECT_EQ(loader.build(doc, dir, errors), nullptr);
  // One error in all: giving up must not add another for each level it backs out of.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("builds more than 50000 nodes"), std::string::npos) << errors[0];
}

TEST_F(LoaderTest, LoadReportsOnNextTurnAndUnloadStopsEverything) {
  std::string path = write("level.json", R"({"root": {"name": "root", "frames": 3}})");
  auto holder = std::make_shared<Clip>();
  stage.root().addChild(holder);
  Clip* loaded = nullptr;
  loader.load(path, *holder, [&](Clip& root) { loaded = &root; }, [](const std::string&) {});
  // The callback must not run inside load, so callers can finish their own set-up first.
  EXPECT_EQ(loaded, nullptr);
  stage.advance(1);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(holder->children().size(), 1u);
  int fired = 0;
  loaded->setInterval(10, [&] { ++fired; });
  // The interval would have fired ten times in the next 100 ms. The holder gives up the loaded
  // root here, so loaded must not be used from this point.
  loader.unload(*holder);
  stage.advance(100);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(holder->children().empty());
}

// The report runs on the stage's queue, so a loader dropped right after `load` (a level left at once) is safe.
TEST_F(LoaderTest, ReportStillArrivesAfterTheLoaderIsGone) {
  std::string path = write("level.json", R"({"root": {"name": "root"}})");
  auto holder = std::make_shared<Clip>();
  stage.root().addChild(holder);
  Clip* loaded = nullptr;
  auto shortLived = std::make_unique<Loader>(stage, kinds);
  shortLived->load(path, *holder, [&](Clip& root) { loaded = &root; }, nullptr);
  // Destroyed while the report is still waiting, so the queued work must not reach back into the
  // loader.
  shortLived.reset();
  stage.advance(1);
  EXPECT_NE(loaded, nullptr);
}

TEST_F(LoaderTest, SymbolsOutliveTheLoadedDocument) {
  std::string path = write("symbols.json", R"({"symbols": {"Dot": {"art": {"ellipse": [0, 0, 10, 10]}}},
    "root": {"name": "root", "frames": 2, "children": [{"kind": "Dot", "name": "dot", "from": 2}]}})");
  auto holder = std::make_shared<Clip>();
  stage.root().addChild(holder);
  Clip* loaded = nullptr;
  loader.load(path, *holder, [&](Clip& root) { loaded = &root; }, [](const std::string&) {});
  stage.advance(1);
  ASSERT_NE(loaded, nullptr);
  // The scene holding the symbol is built only now, after the document the load read has gone.
  loaded->gotoAndStop(2);
  ASSERT_NE(loaded->child("dot"), nullptr);
  // The width of 10 comes from the symbol's ellipse, so the symbol was really looked up and built,
  // not replaced by an empty clip.
  EXPECT_EQ(loaded->child("dot")->localBounds().w, 10);
}

TEST_F(LoaderTest, BrokenFileFailsWithMessage) {
  auto holder = std::make_shared<Clip>();
  stage.root().addChild(holder);
  std::vector<std::string> failures;
  std::vector<std::string> logged;
  stage.setLogSink([&](const std::string& l) { logged.push_back(l); });
  for (std::string path : {write("bad.json", "{ not json"), (dir / "absent.json").string()})
    loader.load(path, *holder, [](Clip&) { FAIL(); }, [&](const std::string& e) { failures.push_back(e); });
  stage.advance(1);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("not a valid document"), std::string::npos);
  EXPECT_NE(failures[1].find("cannot read"), std::string::npos);
  EXPECT_EQ(logged.size(), 2u);
  EXPECT_TRUE(holder->children().empty());
}

}  // namespace
}  // namespace kh

namespace kh {
namespace {

// Where the stage makes art ahead, a load asks for the SVG art its root shows on its first frame (through
// symbols and nested children, not art of later frames or hidden nodes) and goes on display only once it is
// made; until then time passes with nothing of it on the holder.
TEST_F(LoaderTest, ALoadWaitsForItsFirstFramesArtWhereTheStageMakesArtAhead) {
  // The files must exist even though nothing here draws them, because building a node whose art
  // file is missing is an error.
  for (const char* f : {"a.svg", "b.svg", "c.svg", "d.svg"}) write(f, "<svg xmlns='http://www.w3.org/2000/svg'/>");
  std::string path = write("level.json", R"({"symbols": {"Pic": {"art": {"svg": "b.svg", "box": [0, 0, 5, 5]}}},
    "root": {"name": "root", "frames": 2, "art": {"svg": "a.svg", "box": [0, 0, 10, 10]}, "children": [
      {"kind": "Pic", "name": "first", "from": 1, "to": 2},
      {"name": "later", "from": 2, "to": 2, "art": {"svg": "c.svg", "box": [0, 0, 1, 1]}},
      {"name": "hidden", "visible": false, "art": {"svg": "d.svg", "box": [0, 0, 1, 1]}}]}})");
  std::vector<std::string> asked;
  std::function<void()> ready;
  // Stands in for the art maker: it notes what was asked for and keeps the ready callback, so the
  // test decides when the art counts as made. The cast holds because the art requested here is
  // SVG.
  stage.setArtPreparer([&](std::vector<ArtPtr> art, std::function<void()> r) {
    for (auto& a : art) asked.push_back(std::filesystem::path(static_cast<const SvgArt&>(*a).path()).filename());
    ready = std::move(r);
  });
  auto holder = std::make_shared<Clip>();
  stage.root().addChild(holder);
  Clip* loaded = nullptr;
  loader.load(path, *holder, [&](Clip& root) { loaded = &root; }, nullptr);
  // Asked for during load itself, the root's own art first and then the symbol's. c.svg belongs to
  // frame 2 and d.svg to a hidden node.
  EXPECT_EQ(asked, (std::vector<std::string>{"a.svg", "b.svg"}));
  stage.advance(100);
  EXPECT_EQ(loaded, nullptr);
  EXPECT_TRUE(holder->children().empty());
  // Calling an empty std::function throws, so stop here if the loader handed over no callback.
  ASSERT_TRUE(ready);
  ready();
  // Being ready does not promise delivery inside the ready call, so time moves on before the root
  // is expected on the holder.
  stage.advance(1);
  EXPECT_NE(loaded, nullptr);
  EXPECT_EQ(holder->children().size(), 1u);
}

}  // namespace
}  // namespace kh
