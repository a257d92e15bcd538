// The application that the window, the driver and the tools build.
#pragma once

#include "contract/driven_app.h"

namespace kh {

// The game itself.
AppFactory gameFactory();
// The small demo screen that exercises the runtime and the driver on their own (`--demo`).
AppFactory demoFactory();

}  // namespace kh
