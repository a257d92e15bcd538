/*
 * Starts a level run with the fixture kinds registered, falling back to the fixture level when no
 * path is given.
 */
#include "harness.h"

#include "fixture_kinds.h"

namespace kh {

std::string EngineRun::fixturePath() { return std::string(KEYHOLE_TEST_DIR) + "/fixtures/levels/engine/level.json"; }

EngineRun::EngineRun(const std::filesystem::path& dir, const std::string& level)
    : LevelRun(dir, level.empty() ? fixturePath() : level, registerFixtureKinds, false) {}

}  // namespace kh
