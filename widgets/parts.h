// Clips that widgets build in code when the level document leaves them to the kind: lock buttons showing
// symbol k on frame k, blink pads, and the default look of hotspots and message fields.
#pragma once

#include <string>
#include <vector>

#include "runtime/clip.h"

namespace kh {

// A raised square lock button of side `size`, centred on its origin, one frame per face; it rests on frame 1.
ClipPtr makeLockButton(const std::string& name, const std::vector<ArtPtr>& faces, double size);
// The face of a symbol written as text, to fit a button of side `size`.
ArtPtr symbolFace(const std::string& symbol, double size);
// A round pad of diameter `size`, centred on its origin: frame 1 at rest, frame 2 lit (the blink pad).
ClipPtr makeBlinkPad(const std::string& name, double size);
// Makes `pad` a blink pad: frame 1 stops; frame 2 stops and goes back to frame 1 after 250 ms.
void armBlink(Clip& pad);

}  // namespace kh
