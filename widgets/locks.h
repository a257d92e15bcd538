// Code locks: `code_lock` (cycling buttons b1 .. bN) and `count_lock` (tap pads c1 .. c4).
#pragma once

#include "runtime/loader.h"
#include "widgets/widget.h"

namespace kh {

void registerLockKinds(KindRegistry& kinds);

}  // namespace kh
