/*
 * Lets the driver's commands act on a game that runs in a real window. Time and input go to the
 * window, while dialogs, jumps and network changes go to the game's services or application. Those
 * last commands are reported to the recording callback once they succeed. A restart replaces the
 * game in the shared slot, so the accessors look it up there on each call.
 */
#include "app/window_session.h"

#include <cstdio>

#include "runtime/store.h"

namespace kh {

// The exit work comes first, then the stores are drained, then the application goes while its
// services still exist. A game dropped as by a crash skips the first two steps.
WindowGame::~WindowGame() {
  if (app && orderly) {
    app->exitWork();
    app->stores().drain();
  }
  app.reset();
}

WindowSession::WindowSession(WindowControl& window, WindowGameSlot& slot, Build build, bool scriptedNet,
                             Played played)
    : window_(window), slot_(slot), build_(std::move(build)), scriptedNet_(scriptedNet), played_(std::move(played)) {}

bool WindowSession::answer(const std::string& dialog, const std::string& choice, std::string& error) {
  // A refused answer returns here and so stays out of the recording.
  if (!services().answer(dialog, choice, error)) return false;
  if (played_) played_(dialog + " " + choice, window_.stage().now());
  return true;
}

bool WindowSession::debugGoto(const std::string& label, std::string& error) {
  if (!app().debugGoto(label, error)) return false;
  if (played_) played_("goto " + label, window_.stage().now());
  return true;
}

void WindowSession::setLogSink(LogFn sink) {
  // The window's log still goes to standard error; the driver reads it too.
  window_.stage().setLogSink([sink = std::move(sink)](const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    if (sink) sink(line);
  });
}

void WindowSession::awaitShown(const std::function<bool()>& shown) {
  // Up to two seconds of real time, a frame at a time.
  for (int i = 0; i < 60 && !shown() && !window_.closing(); ++i) window_.runFrames(1);
}

// Not reported to the callback, unlike answers and jumps: it enters as window input, which main
// records separately.
void WindowSession::pointer(Pointer what, Point p) {
  window_.pointer(what, p);
}

bool WindowSession::setNetwork(bool up, std::string& error) {
  if (!scriptedNet_) {
    error = "the window probes the real network; start it with --net up|down to change it with \"net\"";
    return false;
  }
  services().setNetwork(up);
  if (played_) played_(std::string("net ") + (up ? "up" : "down"), window_.stage().now());
  return true;
}

bool WindowSession::restart(bool orderly, std::string&) {
  // The flag must be set before the reset, because the destructor reads it. The old game is gone
  // before the new one is built, so the two never have the stores open together.
  slot_.game->orderly = orderly;
  slot_.game.reset();
  slot_.game = build_(window_.stage());
  return true;
}

void WindowSession::settle() {
  window_.stage().clock().drainPosted();
  // Checks the slot as well as the application, since the slot is empty while restart() is
  // building.
  if (slot_.game && slot_.game->app) slot_.game->app->stores().deliverLog();
}

nlohmann::json WindowSession::takeEvents() {
  // The window's sound and browser keep no record of what they did.
  auto none = nlohmann::json::array();
  return {{"sounds", none}, {"music", none}, {"urls", none}};
}

}  // namespace kh
