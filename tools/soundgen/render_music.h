// Renders a music description (music_score.h) as a stereo loop whose end joins its start: every part with its
// voice, through the loop builder, the room and the music loudness.
#pragma once

#include "tools/soundgen/music_score.h"
#include "tools/soundgen/signal.h"

namespace kh::soundgen {

Audio renderMusic(const MusicScore& score);

}  // namespace kh::soundgen
