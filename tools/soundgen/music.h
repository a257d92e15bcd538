// The three level themes as stereo loops whose end joins their start.
#pragma once

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

Audio makeStudyLoop();    // a quiet study: felt-piano plucks over a warm pad, D minor, 80 bpm
Audio makeLibraryLoop();  // an old library: music box waltz over a low drone, E minor, 96 bpm
Audio makeCabinLoop();    // a cabin in the woods: fingerpicked strings and soft wind, G major, 69 bpm
Audio makeMuseumLoop();   // a museum at night: slow pads and sparse piano over a ticking clock, A minor, 66 bpm

}  // namespace kh::soundgen
