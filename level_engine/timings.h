// The game clip's clock: the periodic save and the one-shot timers and tweens that chain its steps, in ms. A step
// that follows a tween waits 1 ms past the tween's end, so the tween has landed when it runs.
#pragma once

#include "runtime/clock.h"

namespace kh {

inline constexpr Millis kSavePeriodMs = 1200;  // the periodic save, from the start of play to completion
inline constexpr Millis kFirstRoomMs = 101;    // from entering "init" to the first room "s1"

// The fade of a page change: the cover fades in over kFadeTweenMs, the page changes, a hold of kFadeHoldMs, the
// cover fades out over kFadeTweenMs.
inline constexpr Millis kFadeTweenMs = 300, kFadeHoldMs = 51;

// A take's flight: each leg tweens over kFlightMs. In a room the first leg, to the middle of the screen, goes on
// after kToMiddleMs; the second leg, into the slot, lands after kToSlotMs.
inline constexpr Millis kFlightMs = 500, kToMiddleMs = 501, kToSlotMs = 701;

// A page move of the column tweens the slots over kPageMoveMs and ends (`tweenff`) after kPageEndMs.
inline constexpr Millis kPageMoveMs = 500, kPageEndMs = 501;

// A re-layout slides a panel item into its new slot over kRelayoutMs.
inline constexpr Millis kRelayoutMs = 300;

}  // namespace kh
