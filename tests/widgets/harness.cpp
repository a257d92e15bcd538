#include "harness.h"

#include <gtest/gtest.h>

#include <functional>

#include "level_engine/level_kinds.h"
#include "widgets/widget_kinds.h"

namespace kh {

std::string WidgetRun::fixturePath() { return std::string(KEYHOLE_TEST_DIR) + "/fixtures/levels/widgets/level.json"; }

WidgetRun::WidgetRun(const std::filesystem::path& dir, bool startGame, bool resume, std::string level) {
  stage.sound = &sound;
  stage.platform = &platform;
  stage.setLogSink([this](const std::string& l) { logLines.push_back(l); });
  std::filesystem::create_directories(dir);
  db = StoreDb::open(dir / "keyhole.db", [this](const std::string& l) { logLines.push_back(l); });
  registerEngineKinds(kinds, {db.get(), [] { return 1; }});
  registerWidgetKinds(kinds);
  holder = std::make_shared<Clip>("Holder");
  holder->setName("mc");
  stage.root().addChild(holder);
  Loader loader(stage, kinds);
  loader.load(level.empty() ? fixturePath() : level, *holder, [this](Clip& root) { game = dynamic_cast<GameClip*>(root.child("gameMc")); },
              [](const std::string& e) { ADD_FAILURE() << e; });
  stage.advance(1);
  EXPECT_NE(game, nullptr);
  if (game && startGame) start(resume);
}

WidgetRun::~WidgetRun() {
  if (holder) {
    stage.shutDown(*holder);
    holder->removeFromParent();
  }
  if (db) db->drain();
}

Clip* WidgetRun::lookup(const std::string& name) const {
  Clip* found = nullptr;
  std::function<void(Clip&)> walk = [&](Clip& c) {
    if (!c.visible()) return;
    if (c.name() == name) found = &c;
    for (auto& k : c.children()) walk(*k);
  };
  walk(const_cast<Stage&>(stage).root());
  return found;
}

Clip* WidgetRun::find(const std::string& name) const {
  Clip* c = lookup(name);
  EXPECT_NE(c, nullptr) << name << " is not on display";
  return c;
}

static Point centreOf(const Clip& c) {
  Rect b = c.stageBounds();
  return {b.x + b.w / 2, b.y + b.h / 2};
}

void WidgetRun::tapAt(Point p) {
  stage.pointerDown(p);
  stage.pointerUp(p);
}

void WidgetRun::tap(const std::string& name) {
  if (Clip* c = find(name)) tapAt(centreOf(*c));
}

void WidgetRun::press(const std::string& name) {
  if (Clip* c = find(name)) {
    Point p = centreOf(*c);
    stage.pointerDown(p);
    stage.pointerUp(p);
  }
}

void WidgetRun::take(int item) {
  tap("obj_mc" + std::to_string(item));
  wait(1400);
}

void WidgetRun::drop(int item, const std::string& target) {
  Clip* from = game ? game->panelItem(item) : nullptr;
  Clip* to = find(target);
  ASSERT_NE(from, nullptr) << "no panel item " << item;
  if (!to) return;
  Point a = centreOf(*from), b = centreOf(*to);
  stage.pointerDown(a);
  for (int i = 1; i <= 8; ++i) {
    stage.pointerMove({a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8});
    stage.advance(10);
  }
  stage.pointerUp(b);
}

void WidgetRun::show(const std::string& label) {
  game->gotoAndStop(label);
  // Past the next display frame, the one the new scene's clips were made for.
  wait(50);
}

void WidgetRun::start(bool resume) {
  wait(10);
  tap(resume ? "resume_btn" : "play_btn");
  wait(700);
  tap("next_btn");
  wait(900);
}

std::vector<std::string> WidgetRun::takeSounds() {
  auto s = std::move(sound.sounds);
  sound.sounds.clear();
  return s;
}

}  // namespace kh
