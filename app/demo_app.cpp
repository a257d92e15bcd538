/*
 * Draws one screen with a tap button and a turning spinner, and keeps the number of taps in the
 * profile store between runs. The constructor opens the store and reads the count before it builds
 * the clips, since the counter's first text shows it. After that control comes in through the
 * handlers: a press runs tapped(), which updates the count, the text and the store together.
 * Flushing happens on some taps and once more in exitWork().
 */
#include "app/demo_app.h"

#include "ui/kit.h"

#include <filesystem>

namespace kh {

DemoApp::DemoApp(Stage& stage, const AppOptions& opts) : stage_(stage) {
  std::filesystem::create_directories(opts.dataDir);
  db_ = StoreDb::open(std::filesystem::path(opts.dataDir) / "keyhole.db", [this](const std::string& l) { stage_.log(l); });
  Store& profile = db_->store(kProfileScope, kProfileStore);
  // A missing value, or one that is not a number, leaves the count at 0.
  if (auto v = profile.get("demoTaps"); v && v->isNumber()) taps_ = static_cast<int>(v->asNumber());

  board_ = std::make_shared<Clip>("DemoBoard", 1);
  board_->setName("demo");
  Clip& b = *stage_.root().addChild(board_);
  b.addChild(kit::box("bg", {0, 0, 800, 480}, 0xff1f2a44));
  if (std::filesystem::exists(kit::path("page_bg_title.svg")))
    b.addChild(kit::picture("picture", "page_bg_title.svg", 800, 480));
  b.addChild(kit::label("title", {0, 40, 800, 70}, "KEYHOLE", 54, 0xfff2b33d));
  // The box is drawn from -110,-32 with a size of 220 by 64, so its origin is its centre and the
  // position 400,300 centres it there.
  Clip* button = b.addChild(kit::at(kit::box("play_btnm", {-110, -32, 220, 64}, 0xfff2b33d, 14), 400, 300));
  button->setHandCursor(true);
  button->addChild(kit::label("label", {-110, -32, 220, 64}, "Tap me", 26, 0xff1f2a44));
  button->on(PointerEv::Press, "tap", [this](PointerEvent&) { tapped(); });
  // tapped() looks this clip up by its name, so the two must change together.
  b.addChild(kit::label("count_txt", {0, 360, 800, 40}, "taps: " + std::to_string(taps_), 22, 0xfff6ecd9));

  // A spinner that plays through its eight frames: a dot placed on each frame.
  auto spinner = std::make_shared<Clip>("Spinner", 8);
  spinner->setName("spinner");
  spinner->setPos(400, 200);
  for (int f = 1; f <= 8; ++f) {
    // Eight steps of 45 degrees. Frame 1 has angle 0 and its dot centred at 30,0; frame 3 has 90
    // degrees and 0,30. The 8 taken off each coordinate is half the dot's size. `a` is captured by
    // value because it is gone after each turn of the loop.
    double a = (f - 1) * M_PI / 4;
    spinner->place({.from = f, .to = f, .name = "dot", .make = [a] {
                      return kit::disc("dot", {std::cos(a) * 30 - 8, std::sin(a) * 30 - 8, 16, 16}, 0xff2a9d8f);
                    }});
  }
  spinner->addLabel(1, "spin");
  b.addChild(spinner);
  // The back key only logs here; the shell's exit dialog will take it over.
  stage_.onKeyDown("demo", [this](KeyEvent& e) {
    e.preventDefault();
    stage_.log("back key");
  });
}

void DemoApp::tapped() {
  ++taps_;
  stage_.sound().play("button");
  if (Clip* t = board_->child("count_txt")) t->setText("taps: " + std::to_string(taps_));
  Store& profile = db_->store(kProfileScope, kProfileStore);
  profile.set("demoTaps", Value(taps_));
  // Flushes when the total is a multiple of three. The total carries over from earlier runs, so a
  // run that starts at 2 flushes on its first tap.
  if (taps_ % 3 == 0) profile.flush();
}

nlohmann::json DemoApp::state() {
  // The game's own fields are present but empty, so a reader of the dump finds the keys it
  // expects.
  return {{"page", nullptr}, {"coins", nullptr}, {"lev", nullptr}, {"shown", nlohmann::json::array()},
          {"level", nullptr}, {"demo", {{"taps", taps_}}}};
}

bool DemoApp::debugGoto(const std::string&, std::string& error) {
  error = "no level is loaded";
  return false;
}

void DemoApp::exitWork() { db_->store(kProfileScope, kProfileStore).flush(); }

}  // namespace kh
