// The game's entry point: the window by default, or the headless driver with --headless.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/game_factory.h"
#include "platform/desktop/service_bundle.h"
#include "platform/headless/driver.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/store.h"

int main(int argc, char** argv) {
  kh::CommandLine cl = kh::parseCommandLine(argc, argv);
  if (!cl.error.empty()) {
    std::cerr << "keyhole: " << cl.error << "\n" << kh::commandLineUsage();
    return 2;
  }
  kh::AppOptions& opts = cl.app;
  const std::string& data = cl.data;
  const std::string& script = cl.script;
  kh::AppFactory factory = cl.demo ? kh::demoFactory() : kh::gameFactory();

  if (cl.headless) {
    opts.dataDir = data.empty() ? "keyhole-data" : data;
    kh::Driver driver(factory, opts, std::cout);
    if (script == "-") return driver.run(std::cin);
    std::ifstream in(script);
    if (!in) {
      std::cout << "error: cannot read script " << script << std::endl;
      return 2;
    }
    return driver.run(in);
  }

  kh::WindowOptions w;
  w.width = cl.width;
  w.height = cl.height;
  w.fullscreen = cl.fullscreen;
  if (cl.todayGiven) w.today = opts.today;
  w.dataDir = data;
  // The services live as long as the game that uses them, and are destroyed after it.
  struct Running {
    std::unique_ptr<kh::ServiceBundle> services;
    std::unique_ptr<kh::DrivenApp> app;
    ~Running() {
      if (app) {
        app->exitWork();
        app->stores().drain();
      }
      app.reset();
    }
  };
  return kh::runWindow(w, [&](kh::Stage& stage) -> std::shared_ptr<void> {
    auto running = std::make_shared<Running>();
    kh::ServiceOptions so;
    so.offline = cl.offline;
    so.fixedNet = cl.netGiven;
    so.netUp = opts.netUp;
    so.ads = opts.ads;
    so.consentRequired = opts.consentRequired;
    running->services = kh::makeDesktopServices(stage, so);
    stage.services = &running->services->services();
    kh::AppOptions o = opts;
    o.dataDir = stage.platform ? stage.platform->dataDir() : data;
    o.today = stage.platform ? stage.platform->today() : opts.today;
    running->app = factory(stage, o);
    return running;
  });
}
