#include "harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "fixture_kinds.h"
#include "level_engine/level_kinds.h"

namespace kh {

std::string LevelRun::fixturePath() { return std::string(KEYHOLE_TEST_DIR) + "/fixtures/levels/engine/level.json"; }

LevelRun::LevelRun(std::filesystem::path dir, std::string level) {
  stage.sound = &sound;
  stage.setLogSink([this](const std::string& l) { logLines.push_back(l); });
  std::filesystem::create_directories(dir);
  db = StoreDb::open(dir / "keyhole.db", [this](const std::string& l) { logLines.push_back(l); });
  registerEngineKinds(kinds, {db.get(), [] { return 1; }});
  registerFixtureKinds(kinds);
  holder = std::make_shared<Clip>("Holder");
  holder->setName("mc");
  stage.root().addChild(holder);
  Loader loader(stage, kinds);
  loader.load(level.empty() ? fixturePath() : level, *holder,
              [this](Clip& root) { game = dynamic_cast<GameClip*>(root.child("gameMc")); },
              [](const std::string& e) { ADD_FAILURE() << e; });
  stage.advance(1);
  EXPECT_NE(game, nullptr);
}

LevelRun::~LevelRun() {
  if (holder) {
    stage.shutDown(*holder);
    holder->removeFromParent();
  }
  if (db) db->drain();
}

Clip* LevelRun::find(const std::string& name) const {
  Clip* found = nullptr;
  // Topmost first: the last visible match in drawing order.
  std::function<void(Clip&)> walk = [&](Clip& c) {
    if (!c.visible()) return;
    if (c.name() == name) found = &c;
    for (auto& k : c.children()) walk(*k);
  };
  walk(const_cast<Stage&>(stage).root());
  EXPECT_NE(found, nullptr) << name << " is not on display";
  return found;
}

Point LevelRun::centre(const std::string& name) const {
  Clip* c = find(name);
  if (!c) return {};
  Rect b = c->stageBounds();
  return {b.x + b.w / 2, b.y + b.h / 2};
}

void LevelRun::tapAt(Point p) {
  stage.pointerDown(p);
  stage.pointerUp(p);
}

void LevelRun::tap(const std::string& name) {
  if (find(name)) tapAt(centre(name));
}

void LevelRun::drag(const std::string& from, const std::string& to) {
  Point a = centre(from), b = centre(to);
  stage.pointerDown(a);
  for (int i = 1; i <= 8; ++i) {
    stage.pointerMove({a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8});
    stage.advance(10);
  }
  stage.pointerUp(b);
}

void LevelRun::tapAndSettle(const std::string& name, Millis ms) {
  tap(name);
  wait(ms);
}

void LevelRun::startGame(bool resume) {
  wait(10);
  tapAndSettle(resume ? "resume_btn" : "play_btn", 700);
  tapAndSettle("next_btn", 700);
  wait(200);
}

std::vector<std::string> LevelRun::takeSounds() {
  auto s = std::move(sound.sounds);
  sound.sounds.clear();
  return s;
}

}  // namespace kh
