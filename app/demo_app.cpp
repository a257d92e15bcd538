#include "app/demo_app.h"

#include "runtime/kit.h"

#include <filesystem>

namespace kh {

namespace {

ClipPtr shape(const std::string& name, Rect r, Color fill, ShapeArt::Form form = ShapeArt::Form::RoundRect) {
  auto c = std::make_shared<Clip>("Shape");
  c->setName(name);
  ShapeArt::Style st;
  st.form = form;
  st.fill = fill;
  st.radius = 14;
  c->setArt(std::make_shared<ShapeArt>(r, st));
  return c;
}

ClipPtr text(const std::string& name, Rect box, const std::string& s, double size, Color color) {
  auto c = std::make_shared<Clip>("TextField");
  c->setName(name);
  TextArt::Style st;
  st.size = size;
  st.color = color;
  st.align = TextArt::Align::Center;
  st.bold = true;
  c->setArt(std::make_shared<TextArt>(box, s, st));
  return c;
}

}  // namespace

DemoApp::DemoApp(Stage& stage, const AppOptions& opts) : stage_(stage) {
  std::filesystem::create_directories(opts.dataDir);
  db_ = StoreDb::open(std::filesystem::path(opts.dataDir) / "keyhole.db", [this](const std::string& l) { stage_.log(l); });
  Store& profile = db_->store(kProfileScope, kProfileStore);
  if (auto v = profile.get("demoTaps"); v && v->isNumber()) taps_ = static_cast<int>(v->asNumber());

  board_ = std::make_shared<Clip>("DemoBoard", 1);
  board_->setName("demo");
  Clip& b = *stage_.root().addChild(board_);
  b.addChild(shape("bg", {0, 0, 800, 480}, 0xff1f2a44, ShapeArt::Form::Rect));
  std::string kit = kit::assetRoot() + "/art/kit/";
  if (std::filesystem::exists(kit + "page_bg_title.svg")) {
    auto bg = std::make_shared<Clip>("Picture");
    bg->setName("picture");
    bg->setArt(std::make_shared<SvgArt>(kit + "page_bg_title.svg", Rect{0, 0, 800, 480}));
    b.addChild(bg);
  }
  b.addChild(text("title", {0, 40, 800, 70}, "KEYHOLE", 54, 0xfff2b33d));
  Clip* button = b.addChild(shape("play_btnm", {-110, -32, 220, 64}, 0xfff2b33d));
  button->setPos(400, 300);
  button->setHandCursor(true);
  button->addChild(text("label", {-110, -32, 220, 64}, "Tap me", 26, 0xff1f2a44));
  button->on(PointerEv::Press, "tap", [this](PointerEvent&) { tapped(); });
  b.addChild(text("count_txt", {0, 360, 800, 40}, "taps: " + std::to_string(taps_), 22, 0xfff6ecd9));

  // A spinner that plays through its eight frames: a dot placed on each frame.
  auto spinner = std::make_shared<Clip>("Spinner", 8);
  spinner->setName("spinner");
  spinner->setPos(400, 200);
  for (int f = 1; f <= 8; ++f) {
    double a = (f - 1) * M_PI / 4;
    spinner->place({.from = f, .to = f, .name = "dot", .make = [a] {
                      return shape("dot", {std::cos(a) * 30 - 8, std::sin(a) * 30 - 8, 16, 16}, 0xff2a9d8f,
                                   ShapeArt::Form::Ellipse);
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
  if (stage_.sound) stage_.sound->play("button");
  if (Clip* t = board_->child("count_txt")) t->setText("taps: " + std::to_string(taps_));
  Store& profile = db_->store(kProfileScope, kProfileStore);
  profile.set("demoTaps", Value(taps_));
  if (taps_ % 3 == 0) profile.flush();
}

nlohmann::json DemoApp::state() {
  return {{"page", nullptr}, {"coins", nullptr}, {"lev", nullptr}, {"shown", nlohmann::json::array()},
          {"level", nullptr}, {"demo", {{"taps", taps_}}}};
}

bool DemoApp::debugGoto(const std::string&, std::string& error) {
  error = "no level is loaded";
  return false;
}

void DemoApp::exitWork() { db_->store(kProfileScope, kProfileStore).flush(); }

}  // namespace kh
