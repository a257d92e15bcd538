// The driver's session in the window: real time through the window's loop, input through the window's event
// queue, on the game the window built. `restart` and `crash` end the game and build it again on the same stage.
#pragma once

#include <functional>
#include <memory>

#include "platform/headless/driver_session.h"
#include "platform/sdl/sdl_window.h"

namespace kh {

// The game the window runs: its services and the application. Ending it runs the exit work unless it was
// dropped as by a crash.
struct WindowGame {
  std::unique_ptr<ServiceBundle> services;
  std::unique_ptr<DrivenApp> app;
  bool orderly = true;
  ~WindowGame();
};

// Where the window keeps its game; a restart puts a new one in.
struct WindowGameSlot {
  std::unique_ptr<WindowGame> game;
};

class WindowSession : public DriverSession {
 public:
  using Build = std::function<std::unique_ptr<WindowGame>(Stage&)>;
  // `played` hears the commands that reach the game other than by the window's input (dialog answers, jumps),
  // as driver lines at the clock's time, for a recording.
  using Played = std::function<void(const std::string& line, Millis at)>;
  // `scriptedNet`: the window's probes answer what they are told (--net), so `net` can change it.
  WindowSession(WindowControl& window, WindowGameSlot& slot, Build build, bool scriptedNet, Played played = {});

  Stage& stage() override { return window_.stage(); }
  DrivenApp& app() override { return *slot_.game->app; }
  ServiceBundle& services() override { return *slot_.game->services; }
  void setLogSink(LogFn sink) override;
  void wait(Millis ms) override { window_.runFor(static_cast<double>(ms)); }
  void frames(int n) override { window_.runFrames(n); }
  void pointer(Pointer what, Point p) override;
  void backKey() override { window_.backKey(); }
  void lifecycle(Lifecycle ev) override { window_.lifecycle(ev); }
  void awaitShown(const std::function<bool()>& shown) override;
  bool answer(const std::string& dialog, const std::string& choice, std::string& error) override;
  bool debugGoto(const std::string& label, std::string& error) override;
  bool setNetwork(bool up, std::string& error) override;
  bool restart(bool orderly, std::string& error) override;
  Millis time() override { return window_.stage().now(); }
  void settle() override;
  bool ending() override { return window_.closing(); }
  // The window ends the game when it closes.
  void finish() override {}
  nlohmann::json takeEvents() override;

 private:
  WindowControl& window_;
  WindowGameSlot& slot_;
  Build build_;
  bool scriptedNet_;
  Played played_;
  LogFn windowSink_;
};

}  // namespace kh
