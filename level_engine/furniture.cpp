#include "level_engine/furniture.h"

#include "level_engine/level_rules.h"
#include "level_engine/level_state.h"
#include "ui/kit.h"

namespace kh {

using namespace kit;

bool Furniture::on(int frame) const {
  if (frame < 1 || frame > kFrames) return false;
  const FrameSpan& s = frameSpan(frame);
  switch (place) {
    case Place::Everywhere: return true;
    case Place::Part: return s.section == part;
    case Place::Script: return s.script == script;
    case Place::SoundControls: return s.soundControls;
  }
  return false;
}

bool isFurniture(const Clip& c) {
  for (const Furniture& f : furnitureList())
    if (f.name == c.name()) return true;
  return false;
}

const std::vector<Furniture>& furnitureList() {
  using P = Furniture::Place;
  static const std::vector<Furniture> list = {
      {"startPage", P::Part, Section::Start},
      {"instPage", P::Part, Section::Instructions},
      {"winPage", P::Part, Section::End},
      {"panel_mc", P::Part, Section::Play},
      {"cointxt", P::Part, Section::Play},
      {"settingsBg", P::Script, Section::Play, FrameScript::Settings},
      {"settingsPanel", P::SoundControls},
      {"bck_btn", P::Part, Section::Play},
      {"settings", P::Part, Section::Play},
      {"reveal", P::Part, Section::Play},
      {"bubble", P::Part, Section::Play},
      {"tip", P::Part, Section::Play},
      {"close_btn", P::Script, Section::Play, FrameScript::InnerWindow},
      {"pauseBg", P::Part, Section::Play},
      {"black_mc", P::Everywhere},
  };
  return list;
}

// The holder of one furniture part (kind "Page").
static ClipPtr pageClip(const std::string& name) {
  auto c = std::make_shared<Clip>("Page");
  c->setName(name);
  return c;
}

static ClipPtr slotClip(int i) {
  auto s = picture("ref" + std::to_string(i), "inv_slot.svg", 64, 64, true);
  s->setKind("Slot");
  s->setPos(kSlotX, (i - 1) * kSlotStep + kSlotY);
  return s;
}

// A slot's count held and group size, on a badge inside its top left corner (clear of the page buttons and the
// column's edge), drawn above the items of the column and moved with its slot.
static ClipPtr slotTagClip(int i) {
  auto t = std::make_shared<Clip>("SlotTag");
  t->setName("tag" + std::to_string(i));
  t->setPos(kSlotX, (i - 1) * kSlotStep + kSlotY);
  t->setInputEnabled(false);
  auto badge = picture("badge", "count_badge.svg", 40, 22);
  badge->setPos(-28, -28);
  badge->setVisible(false);
  t->addChild(badge);
  t->addChild(label("txt", {-28, -26, 20, 18}, "", 13, color::white, TextArt::Align::Right));
  t->addChild(label("txt1", {-8, -26, 20, 18}, "", 13, color::white, TextArt::Align::Left));
  return t;
}

static ClipPtr panelItemClip(int n, const LevelRules& rules) {
  auto c = std::make_shared<Clip>("PanelItem");
  c->setName("obj" + std::to_string(n));
  if (auto it = rules.itemArt.find(n); it != rules.itemArt.end()) {
    c->setArt(it->second);
  } else {
    // A level without a picture for an item still shows something that can be told apart.
    c->setArt(boxArt({-20, -20, 40, 40}, color::amber, 8, color::outline, 2));
    c->addChild(label("n", {-20, -12, 40, 24}, std::to_string(n), 16, color::ink));
  }
  c->setPos(kRestX, kRestY);
  return c;
}

ClipPtr buildFurniture(const std::string& name, const LevelRules& rules) {
  if (name == "startPage") {
    auto p = pageClip(name);
    p->addChild(picture("bg", "page_bg_title.svg", 800, 480));
    p->addChild(at(picture("logo", "title_logo.svg", 416, 128, true), 400, 78));
    if (!rules.title.empty()) {
      auto plate = std::make_shared<Clip>("Plate");
      plate->setName("plate");
      plate->setArt(boxArt({240, 150, 320, 40}, color::ink, 18, color::amber, 2));
      p->addChild(plate);
      p->addChild(label("levelTitle", {250, 154, 300, 32}, rules.title, 20, color::cream));
    }
    // Below the door's keyhole and its iron band, side by side (the start page centres Play when there is
    // nothing to resume); clear of the option bar and the advert banner.
    p->addChild(at(textButton("play_btn", "Play"), kStartPlayX, kStartButtonsY));
    p->addChild(at(textButton("resume_btn", "Resume", ButtonStyle::Secondary), kStartResumeX, kStartButtonsY));
    return p;
  }
  if (name == "instPage") {
    auto p = pageClip(name);
    // The level's own backdrop, as on its start page, not level select's.
    p->addChild(picture("bg", "page_bg_title.svg", 800, 480));
    // Kept above the shell's option bar at the bottom left.
    p->addChild(at(panel("card", PanelSize::Wide, "How to play"), 400, 212, 0.92));
    p->addChild(label("howto", {150, 102, 500, 212},
                      "Tap the arrows to walk between rooms, and a spot to look closer.\n\n"
                      "Tap an item to pick it up, then drag it from the column to where it belongs. "
                      "A tap on an item marked with a magnifier in the column looks at it closely.\n\n"
                      "2/4 on a slot: you hold 2 of the 4 pieces that go together.\n\n"
                      "Stuck? The magnifier at the top right outlines what you can use.\n\n"
                      "Find the clues, open the locks and escape!",
                      13, color::outline, TextArt::Align::Left, false));
    // Inside the card, above its footer.
    p->addChild(at(textButton("next_btn", "Next"), 400, 336, 0.75));
    return p;
  }
  if (name == "winPage") {
    auto p = pageClip(name);
    p->addChild(picture("bg", "page_bg_title.svg", 800, 480));
    // Where every dialog card stands, so a dialog over the win page covers its card whole.
    p->addChild(at(panel("card", PanelSize::Dialog, "You escaped!"), 400, 240));
    p->addChild(at(picture("star1", "star.svg", 56, 56, true), 330, 225));
    p->addChild(at(picture("star2", "star.svg", 72, 72, true), 400, 215));
    p->addChild(at(picture("star3", "star.svg", 56, 56, true), 470, 225));
    p->addChild(label("well", {200, 260, 400, 30}, "Well done, the room is solved.", 20, color::outline,
                      TextArt::Align::Center, false));
    p->addChild(at(textButton("playAgain", "Play again"), 400, 338));
    return p;
  }
  if (name == "panel_mc") {
    auto p = pageClip(name);
    p->setKind("Inventory");
    p->setPos(kPanelX, 0);
    auto column = picture("column", "inv_column.svg", 90, 480);
    column->setPos(kColumnX - kPanelX, 0);
    p->addChild(column);
    for (int i = 1; i <= Inventory::totalBox; ++i) p->addChild(slotClip(i));
    for (int n = 1; n <= rules.totalObject; ++n) p->addChild(panelItemClip(n, rules));
    for (int i = 1; i <= Inventory::totalBox; ++i) p->addChild(slotTagClip(i));
    auto pre = picture("pre_mc", "inv_page_up.svg", 56, 32, true);
    pre->setPos(kSlotX, 68);  // clear of the badge of a slot at the top of a later page
    pre->setHandCursor(true);
    auto nex = picture("nex_mc", "inv_page_down.svg", 56, 32, true);
    nex->setPos(kSlotX, 376);
    nex->setHandCursor(true);
    p->addChild(pre);
    p->addChild(nex);
    return p;
  }
  if (name == "cointxt") {
    auto c = pageClip(name);
    c->setKind("CoinText");
    c->addChild(at(picture("coin", "coin.svg", 30, 30, true), 738, 414));
    c->addChild(label("txt", {754, 400, 40, 28}, "", 18, color::cream, TextArt::Align::Left));
    return c;
  }
  if (name == "bck_btn") return at(iconButton(name, "btn_back.svg"), 355, 436);
  // At the top of the column: the bottom right of the screen is where the advert banner shows.
  if (name == "settings") return at(iconButton(name, "btn_settings.svg"), kPanelX + 27, 30, 0.54);
  // Beside it, the magnifier that outlines what in the scene takes a tap or a dropped item.
  if (name == "reveal") return at(iconButton(name, "btn_reveal.svg"), kPanelX + 64, 30, 0.54);
  if (name == "bubble" || name == "tip") {
    // Filled in when shown: a caption above the option bar, an item's name beside the column.
    auto c = pageClip(name);
    c->setKind(name == "bubble" ? "Caption" : "Tip");
    c->setInputEnabled(false);
    c->setVisible(false);
    if (name == "bubble") {
      c->addChild(box("shadow", {120, 359, 470, 40}, 0x590b0f1a, 14));
      c->addChild(box("card", {120, 356, 470, 40}, color::cream, 14, color::outline, 2));
      c->addChild(label("txt", {125, 362, 460, 28}, "", 16, color::ink));
    } else {
      c->addChild(box("card", {520, 0, 180, 28}, color::ink, 10, color::amber, 1.5));
      c->addChild(label("txt", {0, 0, 180, 28}, "", 13, color::cream));
    }
    return c;
  }
  if (name == "close_btn") return at(iconButton(name, "btn_close.svg"), 668, 44);
  if (name == "settingsBg") {
    // The level's own settings page: a plain dark ground, not a page of the shell.
    auto p = pageClip(name);
    p->addChild(box("bg", {0, 0, kColumnX, kDesignHeight}, color::night));
    return p;
  }
  if (name == "settingsPanel") {
    auto p = pageClip(name);
    Clip* card = p->addChild(at(panel("card", PanelSize::Small, "Settings"), 355, 240));
    card->addChild(closeButton("settingsClose", PanelSize::Small));
    // Frame 1 music on, frame 2 music off; each control named under it.
    auto mute = musicToggle("mute_mc");
    mute->setPos(305, 250);
    mute->setScale(0.8);
    p->addChild(mute);
    p->addChild(at(iconButton("pause_mc", "btn_pause.svg"), 405, 250, 0.8));
    p->addChild(label("musicLabel", {255, 282, 100, 20}, "Music", 14, color::outline));
    p->addChild(label("pauseLabel", {355, 282, 100, 20}, "Pause", 14, color::outline));
    return p;
  }
  if (name == "pauseBg") {
    auto p = pageClip(name);
    p->setKind("PauseOverlay");
    p->addChild(modalShade("dim", 0.72));
    // Centred on the scene, over the settings card it is opened from.
    p->addChild(at(panel("card", PanelSize::Small, "Paused"), 355, 240));
    p->addChild(at(iconButton("playMc", "btn_play.svg"), 355, 262));
    return p;
  }
  if (name == "black_mc") {
    auto c = picture(name, "fade_cover.svg", 800, 480);
    c->setKind("FadeCover");
    c->setVisible(false);
    return c;
  }
  return nullptr;
}

}  // namespace kh
