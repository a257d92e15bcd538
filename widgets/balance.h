// The balance (`balance`): two pans on a beam. Items dropped on a pan lie there with their weight, the beam
// tilts by the difference, a tap on an item lying in a pan gives it back, and the pans holding the weights of
// its goal solve it and play its opening.
#pragma once

#include "runtime/loader.h"
#include "widgets/widget.h"

namespace kh {

void registerBalanceKind(KindRegistry& kinds);

}  // namespace kh
