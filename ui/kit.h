// The house style: clips built from the shared art kit (art/kit/) and DejaVu Sans text, so every page, panel,
// dialog and level looks like one game. Sizes and anchor points follow art/kit/README.md.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace kh::kit {

namespace color {
inline constexpr Color ink = 0xff1f2a44;
inline constexpr Color night = 0xff0b0f1a;
inline constexpr Color cream = 0xfff6ecd9;
inline constexpr Color amber = 0xfff2b33d;
inline constexpr Color teal = 0xff2a9d8f;
inline constexpr Color coral = 0xffe76f51;
inline constexpr Color outline = 0xff3b2f2f;
inline constexpr Color white = 0xfffffaf0;
}  // namespace color

// The folder that holds art/ and levels/ (see runtime/data_root.h).
std::string assetRoot();
// A file of the art kit.
std::string path(const std::string& file);

// An empty clip `name` at (x, y) that holds others.
ClipPtr group(const std::string& name, double x = 0, double y = 0);
// `c` moved to (x, y) and scaled, for laying a part out where it is built.
ClipPtr at(ClipPtr c, double x, double y, double scale = 1);
// A flat box: round-cornered when `radius` > 0, outlined when `strokeWidth` > 0.
ArtPtr boxArt(Rect box, Color fill, double radius = 0, Color stroke = 0, double strokeWidth = 0);
// The same box in a clip of its own.
ClipPtr box(const std::string& name, Rect box, Color fill, double radius = 0, Color stroke = 0,
            double strokeWidth = 0);
// A flat disc filling `box`, in a clip of its own.
ClipPtr disc(const std::string& name, Rect box, Color fill);
// A kit SVG of size w x h; with `centred` its origin is the picture's centre, else its top-left.
ClipPtr picture(const std::string& name, const std::string& file, double w, double h, bool centred = false);
// A text field over `box`.
ClipPtr label(const std::string& name, Rect box, const std::string& text, double size, Color color,
              TextArt::Align align = TextArt::Align::Center, bool bold = true);
// A round 72 x 72 icon button (e.g. "btn_close.svg"), centred on its origin, with the hand cursor.
ClipPtr iconButton(const std::string& name, const std::string& file);
// A two-frame round music button `name`: frame 1 shows music on, frame 2 music off (a crossed note).
ClipPtr musicToggle(const std::string& name);
enum class ButtonStyle { Primary, Secondary, Disabled };
// A 220 x 64 raised button with a label (child "label"), centred on its origin, with the hand cursor.
ClipPtr textButton(const std::string& name, const std::string& text, ButtonStyle style = ButtonStyle::Primary);
enum class PanelSize { Small, Dialog, Wide };
// A panel card centred on its origin with a title (child "title") in its header band.
ClipPtr panel(const std::string& name, PanelSize size, const std::string& title);
// The panel's body area, in the panel's coordinates, for laying out its contents.
Rect panelBody(PanelSize size);
// A full-screen night cover at `alpha` that takes every press, so nothing below it reacts.
ClipPtr modalShade(const std::string& name, double alpha = 0.55);
// The dimmer of a bar that stays on screen above the pages (the shell's option bar, the advert banner): the
// bar's last child, covering `box` (in the bar's coordinates). While a modal shade shows beneath the bar, the
// dimmer takes that shade's opacity (ui/bar_dim.h), so one shade covers everything under a dialog. No input.
ClipPtr barDimmer(Rect box, double radius);
// The close control of a dialog card of `size`: the same size and place, in the header band's right end, on
// every dialog.
ClipPtr closeButton(const std::string& name, PanelSize size);
// A modal dialog: the group `name` holding a modalShade "shade" at `shadeAlpha` and, over it, the panel "card"
// centred on the design area. `card` and its `body` are for laying out the contents.
struct Dialog {
  ClipPtr root;
  Clip* card;
  Rect body;
};
Dialog dialog(const std::string& name, PanelSize size, const std::string& title, double shadeAlpha = 0.55);
// The coin counter pill with a coin and the number (child "coin_txt").
ClipPtr coinDisplay(const std::string& name, int coins);

}  // namespace kh::kit
