// Item holders, link buttons, doors, hotspots and small clips: `item_holder`, `link_button`, `door_clip`,
// `arrow_spot`, `zoom_spot`, `hidden_mark`, `blink_pad`, `gate_prompt`.
#pragma once

#include "runtime/loader.h"
#include "widgets/widget.h"

namespace kh {

void registerSpotKinds(KindRegistry& kinds);

}  // namespace kh
