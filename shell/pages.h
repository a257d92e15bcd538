// The look of the shell's own pages and panels, in the house style: the start-up page with its loading clip,
// the title page, the no-network overlay, the exit dialog and the level-complete panel.
#pragma once

#include "runtime/clip.h"

namespace kh::pages {

// The start-up page, holding the loading clip `loadingMc` (111 frames, playing from frame 1).
ClipPtr startPage();
// The title page with `play_btnm` and `more_btn`.
ClipPtr titlePage();
// `netcheck`: a full-screen cover with a notice, hidden at first.
ClipPtr netcheck();
// `gamesClose_mc`: the exit dialog with `yes_btn` and `no_btn`, centred on its origin.
ClipPtr exitDialog();
// `levelCompletedPlay`: hidden at first.
ClipPtr levelCompleted();
// The page a second copy of the game shows instead of the game: the logo and a card saying `message`, with
// `card.ok_btn` to close.
ClipPtr alreadyRunning(const std::string& message);
// `saveNotice`: a strip across the top of the screen saying that progress cannot be saved (its text in child
// `message`); it takes no input, so play goes on beneath it. Hidden at first.
ClipPtr saveNotice();
// A spinner that turns while it is on the stage.
ClipPtr spinner(const std::string& name);

}  // namespace kh::pages
