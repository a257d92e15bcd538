// A small demo application on the runtime, shown until the shell takes over: a title, a button that counts taps
// into the profile store, a spinner that plays, and a stage-wide release counter.
#pragma once

#include <memory>

#include "contract/driven_app.h"
#include "runtime/store.h"

namespace kh {

class DemoApp : public DrivenApp {
 public:
  DemoApp(Stage& stage, const AppOptions& opts);
  nlohmann::json state() override;
  StoreDb& stores() override { return *db_; }
  bool debugGoto(const std::string& label, std::string& error) override;
  void exitWork() override;

 private:
  void tapped();
  Stage& stage_;
  std::unique_ptr<StoreDb> db_;
  std::shared_ptr<Clip> board_;
  int taps_ = 0;
};

}  // namespace kh
