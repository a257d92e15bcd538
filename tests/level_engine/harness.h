// The fixture level run in-process with the engine's kinds and the fixture kinds.
#pragma once

#include <string>

#include "support/level_run.h"

namespace kh {

class EngineRun : public LevelRun {
 public:
  // Opens the store file in `dir` (kept between runs) and loads `level` (default: the fixture level) as level 1.
  explicit EngineRun(const std::filesystem::path& dir, const std::string& level = {});

  static std::string fixturePath();
};

}  // namespace kh
