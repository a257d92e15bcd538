/*
 * Builds the game's interface parts as clips, the larger from the smaller: `drawn` wraps an art in
 * a named clip, `picture`, `box` and `label` use it, and buttons, panels and dialogs start from
 * those and then set their own kind. The kind strings matter beyond this code, since dimBars finds
 * shades and dimmers by "Shade" and "BarDim". Panel, body area and close button read the same
 * geometry table, so a change to a card's measures moves all three together.
 */
#include "ui/kit.h"

#include "runtime/data_root.h"

namespace kh::kit {

std::string assetRoot() { return dataRoot().root; }

std::string path(const std::string& file) { return assetRoot() + "/art/kit/" + file; }

namespace {
// A clip `name` of `kind` that draws `art`.
ClipPtr drawn(const char* kind, const std::string& name, ArtPtr art) {
  auto c = std::make_shared<Clip>(kind);
  c->setName(name);
  c->setArt(std::move(art));
  return c;
}
}  // namespace

ClipPtr group(const std::string& name, double x, double y) {
  auto c = std::make_shared<Clip>("Clip");
  c->setName(name);
  c->setPos(x, y);
  return c;
}

// Changes the clip it is given and hands the same one back, so it can wrap a call that builds a
// part.
ClipPtr at(ClipPtr c, double x, double y, double scale) {
  c->setPos(x, y);
  c->setScale(scale);
  return c;
}

ArtPtr boxArt(Rect box, Color fill, double radius, Color stroke, double strokeWidth) {
  return std::make_shared<ShapeArt>(box, ShapeArt::Style{.form = radius > 0 ? ShapeArt::Form::RoundRect
                                                                            : ShapeArt::Form::Rect,
                                                         .fill = fill,
                                                         .stroke = stroke,
                                                         .strokeWidth = strokeWidth,
                                                         .radius = radius});
}

ClipPtr box(const std::string& name, Rect box, Color fill, double radius, Color stroke, double strokeWidth) {
  return drawn("Shape", name, boxArt(box, fill, radius, stroke, strokeWidth));
}

ClipPtr disc(const std::string& name, Rect box, Color fill) {
  return drawn("Shape", name, std::make_shared<ShapeArt>(box, ShapeArt::Style{.form = ShapeArt::Form::Ellipse,
                                                                              .fill = fill}));
}

ClipPtr picture(const std::string& name, const std::string& file, double w, double h, bool centred) {
  // Centred, a 72 x 72 file spans -36 to 36 both ways, so setPos places its middle and scaling
  // keeps it there.
  Rect box = centred ? Rect{-w / 2, -h / 2, w, h} : Rect{0, 0, w, h};
  return drawn("Picture", name, std::make_shared<SvgArt>(path(file), box));
}

ClipPtr label(const std::string& name, Rect box, const std::string& text, double size, Color color,
              TextArt::Align align, bool bold) {
  return drawn("TextField", name,
               std::make_shared<TextArt>(box, text, TextArt::Style{.size = size, .color = color, .align = align,
                                                                   .bold = bold}));
}

ClipPtr iconButton(const std::string& name, const std::string& file) {
  auto c = picture(name, file, 72, 72, true);
  c->setKind("Button");
  c->setHandCursor(true);
  return c;
}

ClipPtr musicToggle(const std::string& name) {
  auto c = std::make_shared<Clip>("MusicToggle", 2);
  c->setName(name);
  c->setHandCursor(true);
  // Set at once so that the toggle has a picture before a frame script has run.
  c->setArt(std::make_shared<SvgArt>(path("btn_music_on.svg"), Rect{-36, -36, 72, 72}));
  // Each script stops the clip on its frame and swaps the art. It captures a raw pointer because a
  // ClipPtr kept inside the clip's own script would make the clip own itself and never be freed.
  for (auto [frame, file] : {std::pair{1, "btn_music_on.svg"}, {2, "btn_music_off.svg"}})
    c->setFrameScript(frame, [m = c.get(), file = std::string(file)] {
      m->stop();
      m->setArt(std::make_shared<SvgArt>(path(file), Rect{-36, -36, 72, 72}));
    });
  return c;
}

// Disabled changes the picture and drops the hand cursor; nothing here turns input off. Child
// positions count from the picture's centre, so y 27 of the 64 high file becomes 27 - 32 = -5.
ClipPtr textButton(const std::string& name, const std::string& text, ButtonStyle style) {
  const char* file = style == ButtonStyle::Primary     ? "btn_wide_primary.svg"
                     : style == ButtonStyle::Secondary ? "btn_wide_secondary.svg"
                                                       : "btn_wide_disabled.svg";
  auto c = picture(name, file, 220, 64, true);
  c->setKind("Button");
  c->setHandCursor(style != ButtonStyle::Disabled);
  // The label sits on the face, centred on (110, 27) of the 220 x 64 file.
  c->addChild(label("label", {-100, -5 - 16, 200, 32}, text, 22, color::white));
  return c;
}

namespace {
// Measured in the SVG file's coordinates from its top-left corner; users subtract half of w and h
// to get the centred panel's coordinates.
struct PanelGeometry {
  const char* file;
  double w, h;
  Point titleCentre;
  Rect body;
};
PanelGeometry geometry(PanelSize size) {
  switch (size) {
    case PanelSize::Small:
      return {"panel_small.svg", 320, 200, {160, 37}, {18, 61, 284, 113}};
    case PanelSize::Dialog:
      return {"panel_dialog.svg", 480, 300, {240, 43}, {18, 73, 444, 201}};
    case PanelSize::Wide:
      return {"panel_wide.svg", 640, 400, {320, 45}, {18, 77, 604, 297}};
  }
  // Reached by a value outside the enum, and the same as Dialog; keep the two alike.
  return {"panel_dialog.svg", 480, 300, {240, 43}, {18, 73, 444, 201}};
}
}  // namespace

ClipPtr panel(const std::string& name, PanelSize size, const std::string& title) {
  PanelGeometry g = geometry(size);
  auto c = picture(name, g.file, g.w, g.h, true);
  c->setKind("Panel");
  // For Dialog this gives (240 - 240, 43 - 150) = (0, -107). The label's box then runs from -210
  // to 210, leaving 30 free at either side.
  double tx = g.titleCentre.x - g.w / 2, ty = g.titleCentre.y - g.h / 2;
  c->addChild(label("title", {tx - g.w / 2 + 30, ty - 16, g.w - 60, 32}, title, 24, color::cream));
  return c;
}

Rect panelBody(PanelSize size) {
  PanelGeometry g = geometry(size);
  // Dialog's body {18, 73, 444, 201} becomes {-222, -77, 444, 201}.
  return {g.body.x - g.w / 2, g.body.y - g.h / 2, g.body.w, g.body.h};
}

ClipPtr modalShade(const std::string& name, double alpha) {
  auto c = drawn("Shade", name, boxArt({0, 0, kDesignWidth, kDesignHeight}, color::night));
  // The opacity belongs to the clip and not to the fill, because dimBars reads it from there.
  c->setAlpha(alpha);
  return c;
}

ClipPtr barDimmer(Rect box, double radius) {
  auto c = drawn("BarDim", "barDim", boxArt(box, color::night, radius));
  // Without this the dimmer, lying over its bar, could take the presses meant for it. It starts
  // hidden, and dimBars shows it when a shade lies beneath.
  c->setInputEnabled(false);
  c->setVisible(false);
  return c;
}

ClipPtr closeButton(const std::string& name, PanelSize size) {
  PanelGeometry g = geometry(size);
  // In the panel's coordinates, so it belongs inside the card: for Dialog at (190, -107), 72 *
  // 0.75 = 54 across.
  return at(iconButton(name, "btn_close.svg"), g.w / 2 - 50, g.titleCentre.y - g.h / 2, 0.75);
}

Dialog dialog(const std::string& name, PanelSize size, const std::string& title, double shadeAlpha) {
  auto root = group(name);
  // Added before the card so that it is drawn beneath it.
  root->addChild(modalShade("shade", shadeAlpha));
  Clip* card = root->addChild(at(panel("card", size, title), kDesignWidth / 2, kDesignHeight / 2));
  return {root, card, panelBody(size)};
}

ClipPtr coinDisplay(const std::string& name, int coins) {
  auto c = picture(name, "coin_display.svg", 160, 48);
  c->setKind("CoinDisplay");
  // The 40 high coin sits 4 from the top, left and bottom of the 48 high pill and ends at x 44;
  // the number's box starts at 48.
  auto coin = picture("coin", "coin.svg", 40, 40);
  coin->setPos(4, 4);
  c->addChild(coin);
  c->addChild(label("coin_txt", {48, 8, 99, 32}, std::to_string(coins), 20, color::cream));
  return c;
}

}  // namespace kh::kit
