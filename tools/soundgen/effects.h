// The game's short effects, raw from synthesis (loudness is set by the catalog).
#pragma once

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

Mono makeButton();    // soft UI tick/pop
Mono makeButton2();   // mechanical lock-dial click
Mono makeButton3();   // light confirm blip
Mono makeTaken();     // item picked up: rising sparkle
Mono makeDrag();      // item lifted: soft whoosh
Mono makeDrop();      // item placed: low thunk and a chime
Mono makeDropFail();  // item refused: gentle low buzz
Mono makeSlider();    // a panel or drawer sliding
Mono makeWin();       // short happy fanfare

}  // namespace kh::soundgen
