// The game's entry point: the window by default, or the headless driver with --headless.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/game_factory.h"
#include "app/window_session.h"
#include "platform/desktop/service_bundle.h"
#include "platform/headless/driver.h"
#include "platform/headless/script_recorder.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/data_root.h"
#include "runtime/store.h"
#include "services/publishing.h"

// Settles everything that can fail early, then hands over to the headless driver or to the window,
// whose result becomes the exit code. Before that point, 2 stands for a command line, script or
// recording file that cannot be used, and 1 for game data that was not found.
int main(int argc, char** argv) {
  kh::CommandLine cl = kh::parseCommandLine(argc, argv);
  if (!cl.error.empty()) {
    std::cerr << "keyhole: " << cl.error << "\n" << kh::commandLineUsage();
    return 2;
  }
  if (cl.help || cl.version) {
    std::cout << (cl.help ? kh::commandLineHelp() : kh::versionText());
    return 0;
  }
  // Comes after the help and version answers, so those work without the game's data.
  if (const kh::DataRoot& d = kh::dataRoot(); !d.found) {
    std::cerr << d.problem;
    return 1;
  }
  kh::AppOptions& opts = cl.app;
  for (const std::string& title : kh::publishing().otherTitles) opts.houseTitles.push_back(title);
  const std::string& data = cl.data;
  // Headless plays standard input unless given a file.
  std::string script = cl.headless && cl.script.empty() ? "-" : cl.script;
  kh::AppFactory factory = cl.demo ? kh::demoFactory() : kh::gameFactory();

  std::ifstream scriptFile;
  if (!script.empty() && script != "-") {
    scriptFile.open(script);
    if (!scriptFile) {
      std::cout << "error: cannot read script " << script << std::endl;
      return 2;
    }
  }
  // With no script this refers to a stream that was never opened, which does no harm as `w.script`
  // then stays unset and nothing reads it.
  std::istream& scriptIn = script == "-" ? std::cin : static_cast<std::istream&>(scriptFile);

  if (cl.headless) {
    opts.dataDir = data.empty() ? "keyhole-data" : data;
    kh::Driver driver(factory, opts, std::cout);
    kh::Driver::endOnSignals();
    return driver.run(scriptIn);
  }

  // Declared before the recorder that writes to it, so it is destroyed after it. Both must outlive
  // the window run, whose callbacks hold them by reference.
  std::ofstream recordFile;
  std::unique_ptr<kh::ScriptRecorder> recorder;
  if (!cl.record.empty()) {
    recordFile.open(cl.record, std::ios::trunc);
    if (!recordFile) {
      std::cerr << "keyhole: cannot write the recording " << cl.record << "\n";
      return 2;
    }
    recorder = std::make_unique<kh::ScriptRecorder>(recordFile);
  }

  kh::WindowOptions w;
  w.width = cl.width;
  w.height = cl.height;
  w.fullscreen = cl.fullscreen;
  // Left unset otherwise, so that the platform's own date reaches the game through build().
  if (cl.todayGiven) w.today = opts.today;
  w.dataDir = data;
  w.stats = cl.stats;
  if (recorder) {
    w.onInput = [&](const kh::WindowInput& in) {
      using K = kh::WindowInput::Kind;
      using P = kh::ScriptRecorder::Pointer;
      switch (in.kind) {
        case K::Press: recorder->pointer(P::Press, in.at, in.time); break;
        case K::Move: recorder->pointer(P::Move, in.at, in.time); break;
        case K::Release: recorder->pointer(P::Release, in.at, in.time); break;
        case K::Back: recorder->backKey(in.time); break;
        case K::Lifecycle: recorder->lifecycle(in.event, in.time); break;
      }
    };
  }
  // build() replaces this with the day the game really got, and the replay line below quotes it.
  // The first build therefore has to come before that line is put together.
  int today = opts.today;
  // Makes a complete game on the given stage, both at the start and when a script restarts it. It
  // captures main()'s locals by reference, which holds because runWindow() is called from here and
  // they live until it returns.
  auto build = [&](kh::Stage& stage) {
    auto game = std::make_unique<kh::WindowGame>();
    kh::ServiceOptions so;
    so.offline = cl.offline;
    so.fixedNet = cl.netGiven;
    so.netUp = opts.netUp;
    so.ads = opts.ads;
    so.consentRequired = opts.consentRequired;
    so.houseTitles = opts.houseTitles;
    game->services = kh::makeDesktopServices(stage, so);
    // Must come before the factory call: an application is built on a stage whose services are
    // already set.
    stage.setServices(&game->services->services());
    kh::AppOptions o = opts;
    o.dataDir = stage.hasPlatform() ? stage.platform().dataDir() : data;
    o.today = stage.hasPlatform() ? stage.platform().today() : opts.today;
    today = o.today;
    game->app = factory(stage, o);
    return game;
  };
  // The game lives in a slot a script's restart can refill; the services are destroyed after the game.
  auto slot = std::make_shared<kh::WindowGameSlot>();
  if (!script.empty()) {
    w.script = [&](kh::WindowControl& control) {
      // The session gets the slot, not the game in it, so after a restart it works on the new
      // game. Commands that bypass the window's input queue arrive through the last argument and
      // are recorded there.
      kh::WindowSession session(control, *slot, build, cl.netGiven, [&](const std::string& line, kh::Millis at) {
        if (recorder) recorder->command(line, at);
      });
      kh::Driver driver(session, std::cout);
      return driver.run(scriptIn);
    };
  }
  return kh::runWindow(w, [&](kh::Stage& stage) -> std::shared_ptr<void> {
    slot->game = build(stage);
    if (recorder) {
      // Options are added when they differ from the defaults or were given: `--net down` on day 15
      // yields "--today 15 --net down", with no word on adverts or consent.
      std::string replay = "--today " + std::to_string(today);
      if (cl.netGiven) replay += std::string(" --net ") + (opts.netUp ? "up" : "down");
      if (opts.ads != "test") replay += " --ads " + opts.ads;
      if (opts.consentRequired) replay += " --consent required";
      recorder->comment("recorded in a " + std::to_string(cl.width) + "x" + std::to_string(cl.height) +
                        " window; replay: keyhole --headless " + replay + " --script FILE" +
                        (cl.offline || cl.netGiven ? "" : " (recorded with the real network)"));
    }
    // The recording's last wait is written once the game has ended.
    return std::shared_ptr<void>(slot.get(), [&stage, slot, &recorder](void*) {
      // This runs as the deleter of the returned handle, which frees no memory but ends the game.
      // It uses `stage` by reference, so the handle must be dropped while the stage still exists.
      // The time is read first, so the recording ends at the moment the shutdown began.
      kh::Millis end = stage.now();
      slot->game.reset();
      if (recorder) recorder->finish(end);
    });
  });
}
