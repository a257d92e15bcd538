// What the driver's commands act on: the game on the virtual clock (HeadlessSession), or the game in a window
// on the real clock (app/). The driver parses and prints; the session moves time and delivers input its own way.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contract/driven_app.h"
#include "platform/desktop/service_bundle.h"
#include "platform/headless/headless_services.h"
#include "runtime/stage.h"

namespace kh {

class DriverSession {
 public:
  virtual ~DriverSession() = default;
  virtual Stage& stage() = 0;
  virtual DrivenApp& app() = 0;
  virtual ServiceBundle& services() = 0;
  // Every debug-log line of the game, this application and the ones a restart makes.
  virtual void setLogSink(LogFn sink) = 0;

  // Lets `ms` of the session's time pass, or `n` display frames, with timers and frames running in order.
  virtual void wait(Millis ms) = 0;
  virtual void frames(int n) = 0;
  using Pointer = PointerPhase;
  virtual void pointer(Pointer what, Point p) = 0;
  virtual void backKey() = 0;
  virtual void lifecycle(Lifecycle ev) = 0;
  // Before a command's target is looked for: headless the game is exactly where the script says, so nothing;
  // in the window real time may run behind the script (a slow first frame), so the loop runs on a little, until
  // `shown` holds or a while has passed.
  virtual void awaitShown(const std::function<bool()>& shown) { (void)shown; }
  // Answers the platform dialog on show (rate, consent, ad); false with `error` when there is none.
  virtual bool answer(const std::string& dialog, const std::string& choice, std::string& error) {
    return services().answer(dialog, choice, error);
  }
  // Sends the level's game clip to a label, as a widget's jump would.
  virtual bool debugGoto(const std::string& label, std::string& error) { return app().debugGoto(label, error); }
  // What probes answer from now on; false with `error` where the session cannot say.
  virtual bool setNetwork(bool up, std::string& error) = 0;
  // Ends the application (`orderly`: its exit work, then the stores drained) and makes it again on the same
  // data; false with `error` where the session cannot.
  virtual bool restart(bool orderly, std::string& error) = 0;
  // The clock's time, carried across restarts.
  virtual Millis time() = 0;
  // After each command: posted work run (headless: the stores' writes committed too).
  virtual void settle() = 0;
  // The application asked to exit, or its window is closing.
  virtual bool ending() = 0;
  // The orderly end of the run: exit work and drained stores.
  virtual void finish() = 0;
  // What the game did since the last call: effects played ("sounds"), music starts and stops ("music"), web
  // addresses opened ("urls").
  virtual nlohmann::json takeEvents() = 0;
};

// The headless session: recording sound and platform, scripted services, the virtual clock.
class HeadlessSession : public DriverSession {
 public:
  // `sink` receives the log from the first line on.
  HeadlessSession(AppFactory factory, AppOptions opts, LogFn sink);
  ~HeadlessSession() override;

  Stage& stage() override { return *stage_; }
  DrivenApp& app() override { return *app_; }
  ServiceBundle& services() override { return *services_; }
  void setLogSink(LogFn sink) override;
  void wait(Millis ms) override { stage_->advance(ms); }
  void frames(int n) override { stage_->runFrames(n); }
  void pointer(Pointer what, Point p) override;
  void backKey() override { stage_->keyDown(Key::Back); }
  void lifecycle(Lifecycle ev) override { stage_->lifecycle(ev); }
  bool setNetwork(bool up, std::string& error) override;
  bool restart(bool orderly, std::string& error) override;
  Millis time() override { return offset_ + stage_->now(); }
  void settle() override;
  bool ending() override { return platform_->exitRequested; }
  void finish() override;
  nlohmann::json takeEvents() override;

 private:
  void start();
  void stop(bool orderly);

  AppFactory factory_;
  AppOptions opts_;
  LogFn sink_;
  Millis offset_ = 0;  // virtual time carried across restarts
  std::unique_ptr<RecordingSound> sound_;
  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<ServiceBundle> services_;
  std::unique_ptr<DrivenApp> app_;
  std::vector<std::string> urls_;
};

}  // namespace kh
