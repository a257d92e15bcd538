// Small stand-ins for the widget kinds, enough for the engine's fixture level: an item holder, hotspots, a
// door, and a generic widget with done states, an input-blocking animation and an optional finale.
#pragma once

#include "runtime/loader.h"

namespace kh {

void registerFixtureKinds(KindRegistry& kinds);

}  // namespace kh
