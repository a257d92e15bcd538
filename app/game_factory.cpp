/*
 * Supplies the two application builders as callables, so nothing is constructed until the caller
 * invokes one with a stage and the final options.
 */
#include "app/game_factory.h"

#include "app/demo_app.h"
#include "app/game_app.h"

namespace kh {

AppFactory demoFactory() {
  return [](Stage& stage, const AppOptions& opts) -> std::unique_ptr<DrivenApp> {
    return std::make_unique<DemoApp>(stage, opts);
  };
}

AppFactory gameFactory() {
  return [](Stage& stage, const AppOptions& opts) -> std::unique_ptr<DrivenApp> {
    return std::make_unique<GameApp>(stage, opts, GameApp::defaultConfig(opts.levelsDir));
  };
}

}  // namespace kh
