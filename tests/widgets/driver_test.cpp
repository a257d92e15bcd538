// The catalogue level driven through the headless driver's script commands, as a player would play it: taps
// and drags by clip path, `inspect` showing the widgets' table names, and `dump` showing the flags they set.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "harness.h"
#include "harness_dirs.h"
#include "level_engine/level_dump.h"
#include "level_engine/level_kinds.h"
#include "platform/headless/driver.h"
#include "widgets/widget_kinds.h"

namespace kh {
namespace {

using nlohmann::json;

// Only the level: the catalogue loaded into a holder on the stage, started on its own start page.
class CatalogueApp : public DrivenApp {
 public:
  CatalogueApp(Stage& stage, const AppOptions& opts) : stage_(stage) {
    std::filesystem::create_directories(opts.dataDir);
    db_ = StoreDb::open(std::filesystem::path(opts.dataDir) / "keyhole.db", [&stage](const std::string& l) { stage.log(l); });
    holder_ = mountLevel(stage, kinds_, db_.get(), WidgetRun::fixturePath(), registerWidgetKinds, game_);
  }
  ~CatalogueApp() override { unmountLevel(stage_, *holder_); }
  json state() override { return {{"page", "game"}, {"level", game_ ? dumpLevelState(*game_) : json()}}; }
  StoreDb& stores() override { return *db_; }
  bool debugGoto(const std::string& label, std::string& error) override {
    if (!game_ || !game_->labelFrame(label)) {
      error = "no label " + label;
      return false;
    }
    game_->gotoAndStop(label);
    return true;
  }
  void exitWork() override {}

 private:
  Stage& stage_;
  std::unique_ptr<StoreDb> db_;
  KindRegistry kinds_;
  ClipPtr holder_;
  GameClip* game_ = nullptr;
};

// Runs a script and returns its output lines parsed, one JSON value per line.
std::vector<json> play(const std::string& name, const std::string& script) {
  AppOptions opts;
  opts.dataDir = freshDir("driver-" + name).string();
  std::ostringstream out;
  {
    Driver driver([](Stage& s, const AppOptions& o) { return std::make_unique<CatalogueApp>(s, o); }, opts, out);
    std::istringstream in(script);
    EXPECT_EQ(driver.run(in), 0) << out.str();
  }
  std::vector<json> lines;
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);) lines.push_back(json::parse(line, nullptr, false));
  return lines;
}

const std::string kToTheHall = "wait 10\ntap play_btn\nwait 700\ntap next_btn\nwait 900\n";

TEST(WidgetsThroughTheDriver, ClueThenLockThenTakeTheItem) {
  auto out = play("lock", kToTheHall + R"(
inspect gameMc.scene_s1.door1
tap arw5
wait 100
tap arw1
wait 100
tap arw2
wait 100
inspect lock1
tap b1
tap b1
tap b2
tap b3
tap b3
tap b3
dump
wait 600
tap obj_mc3
wait 1400
dump
)");
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0]["kind"], "W_door1");
  EXPECT_EQ(out[1]["kind"], "W_lock_c1");
  int buttons = 0;
  for (auto& kid : out[1]["children"]) buttons += kid["kind"] == "lock_button";
  EXPECT_EQ(buttons, 4);
  const json& solving = out[2]["level"];
  EXPECT_EQ(solving["label"], "s2");
  EXPECT_EQ(solving["code_c"], json::array({1}));
  EXPECT_EQ(solving["input"], false) << "the lock is opening";
  const json& after = out[3]["level"];
  EXPECT_EQ(after["input"], true);
  EXPECT_EQ(after["t"], json::array({3}));
  EXPECT_EQ(after["inventory"], json::parse("[[3]]"));
}

TEST(WidgetsThroughTheDriver, DragsFillTheGroupBoardAndTheGatePromptAnswers) {
  auto out = play("group", kToTheHall + R"(
tap pMc13
wait 100
tap obj_mc7
wait 1400
drag gameMc.panel_mc.obj7 board1
wait 100
tap obj_mc8
wait 1400
drag gameMc.panel_mc.obj8 board1
wait 1000
dump
goto s20
frames 2
tap nest
inspect prompt
wait 3500
inspect prompt
)");
  ASSERT_EQ(out.size(), 3u);
  const json& level = out[0]["level"];
  EXPECT_EQ(level["h"], json::array({7, 8}));
  EXPECT_EQ(level["seen_c"], json::array({2}));
  EXPECT_EQ(out[1]["kind"], "W_nest_prompt");
  // The message stands in its text field, on the card laid behind it.
  std::map<std::string, json> kids;
  for (const json& kid : out[1]["children"]) kids[kid.value("name", "")] = kid;
  EXPECT_EQ(kids["hintbox"]["text"], "put the ladder");
  EXPECT_EQ(kids["hintcard"]["visible"], true);
  // A few seconds on, the message has gone away.
  kids.clear();
  for (const json& kid : out[2]["children"]) kids[kid.value("name", "")] = kid;
  EXPECT_EQ(kids["hintbox"]["text"], "");
  EXPECT_EQ(kids["hintcard"]["visible"], false);
}

}  // namespace
}  // namespace kh
