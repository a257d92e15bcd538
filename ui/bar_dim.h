// One shade under a dialog: the bars that stay on screen above the pages (the shell's option bar, the advert
// banner) carry a dimmer (kit::barDimmer, kind "BarDim"), and while a modal shade (kit::modalShade, kind "Shade")
// shows beneath a bar in drawing order, the dimmer takes that shade's opacity.
#pragma once

namespace kh {

class Clip;
class Stage;

namespace kit {

// Gives every bar dimmer under `root` the opacity of the strongest modal shade on screen beneath it.
void dimBars(Clip& root);
// Keeps the stage's bars dimmed so after every display frame that changed something drawn.
void dimBarsOnEveryFrame(Stage& stage);

}  // namespace kit
}  // namespace kh
