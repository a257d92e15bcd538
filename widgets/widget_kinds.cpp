/*
 * Passes the caller's registry by reference through each widget family's register function in
 * turn; a new family needs its include and call here.
 */
#include "widgets/widget_kinds.h"

#include "widgets/balance.h"
#include "widgets/locks.h"
#include "widgets/receptacles.h"
#include "widgets/slide.h"
#include "widgets/spots.h"
#include "widgets/tiles.h"

namespace kh {

void registerWidgetKinds(KindRegistry& kinds) {
  registerSpotKinds(kinds);
  registerLockKinds(kinds);
  registerReceptacleKinds(kinds);
  registerBalanceKind(kinds);
  registerTileKinds(kinds);
  registerSlideKinds(kinds);
}

}  // namespace kh
