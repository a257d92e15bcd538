// Item receptacles: `item_board`, `still_board`, `group_board`, `part_clip`, `phased_board` and `film_clip`.
#pragma once

#include "runtime/loader.h"
#include "widgets/widget.h"

namespace kh {

void registerReceptacleKinds(KindRegistry& kinds);

}  // namespace kh
