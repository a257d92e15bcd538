/*
 * Mounts one level on an in-process stage and plays it through pointer events aimed at clips by
 * name. The constructor attaches sound, platform and log before it mounts the level, then advances
 * the clock so the load can report and set game. The helpers look a clip up again on each call, so
 * they follow whatever is on display at that moment.
 */
#include "support/level_run.h"

#include <gtest/gtest.h>

#include <functional>

#include "level_engine/level_kinds.h"

namespace kh {

LevelRun::LevelRun(const std::filesystem::path& dir, const std::string& level, void (*addKinds)(KindRegistry&),
                   bool withPlatform) {
  stage.setSound(&sound);
  if (withPlatform) stage.setPlatform(&platform);
  stage.setLogSink([this](const std::string& l) { logLines.push_back(l); });
  std::filesystem::create_directories(dir);
  db = StoreDb::open(dir / "keyhole.db", [this](const std::string& l) { logLines.push_back(l); });
  holder = mountLevel(stage, kinds, db.get(), level, addKinds, game);
  stage.advance(1);
  EXPECT_NE(game, nullptr);
}

// The level's exit work runs while the store is still open, and the drain comes last so that it
// covers anything that work saved.
LevelRun::~LevelRun() {
  if (holder) unmountLevel(stage, *holder);
  if (db) db->drain();
}

std::shared_ptr<Clip> mountLevel(Stage& stage, KindRegistry& kinds, StoreDb* db, const std::string& level,
                                 void (*addKinds)(KindRegistry&), GameClip*& game) {
  registerEngineKinds(kinds, {db, [] { return 1; }});
  addKinds(kinds);
  auto holder = std::make_shared<Clip>("Holder");
  holder->setName("mc");
  stage.root().addChild(holder);
  // The callback holds a reference to game and may run after this function returns, so the
  // caller's variable must outlive the load. A missing gameMc, or one of another type, gives null.
  Loader(stage, kinds).load(
      level, *holder, [&game](Clip& root) { game = dynamic_cast<GameClip*>(root.child("gameMc")); },
      [](const std::string& e) { ADD_FAILURE() << e; });
  return holder;
}

void unmountLevel(Stage& stage, Clip& holder) {
  stage.shutDown(holder);
  holder.removeFromParent();
}

Clip* LevelRun::lookup(const std::string& name) const {
  Clip* found = nullptr;
  // Topmost first: the last visible match in drawing order.
  std::function<void(Clip&)> walk = [&](Clip& c) {
    // An invisible clip hides its whole subtree. Later matches overwrite earlier ones, since later
    // children are drawn on top.
    if (!c.visible()) return;
    if (c.name() == name) found = &c;
    for (auto& k : c.children()) walk(*k);
  };
  walk(const_cast<Stage&>(stage).root());
  return found;
}

Clip* LevelRun::find(const std::string& name) const {
  Clip* c = lookup(name);
  EXPECT_NE(c, nullptr) << name << " is not on display";
  return c;
}

Point centreOf(const Clip& c) {
  Rect b = c.stageBounds();
  return {b.x + b.w / 2, b.y + b.h / 2};
}

Point LevelRun::centre(const std::string& name) const {
  Clip* c = find(name);
  return c ? centreOf(*c) : Point{};
}

void LevelRun::tapAt(Point p) {
  stage.pointerDown(p);
  stage.pointerUp(p);
}

void LevelRun::tap(const std::string& name) {
  if (Clip* c = find(name)) tapAt(centreOf(*c));
}

void LevelRun::drag(const std::string& from, const std::string& to) { dragBetween(centre(from), centre(to)); }

void LevelRun::dragBetween(Point a, Point b) {
  stage.pointerDown(a);
  // For a drag from x 0 to x 80 the moves land on 10, 20 and so on up to 80, taking 80 ms.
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
  tapAndSettle("next_btn", 900);
}

std::vector<std::string> LevelRun::takeSounds() {
  auto s = std::move(sound.sounds);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  sound.sounds.clear();
  return s;
}

}  // namespace kh
