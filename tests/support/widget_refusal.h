// What the loader says when it refuses a widget node, for the tests of the widgets' settings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/loader.h"
#include "runtime/stage.h"
#include "widgets/widget_kinds.h"

namespace kh {

// The faults the loader gives for a document whose root is `node`, one a line; it must refuse the node.
inline std::string refusal(const nlohmann::json& node) {
  Stage stage;
  KindRegistry kinds;
  registerWidgetKinds(kinds);
  Loader loader(stage, kinds);
  std::vector<std::string> errors;
  EXPECT_EQ(loader.build(nlohmann::json{{"root", node}}, ".", errors), nullptr);
  std::string all;
  for (auto& e : errors) all += e + "\n";
  return all;
}

}  // namespace kh
