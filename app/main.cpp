// The game's entry point: the window by default, or the headless driver with --headless.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/game_factory.h"
#include "platform/desktop/service_bundle.h"
#include "platform/headless/driver.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/store.h"

namespace {

int usage(const std::string& why) {
  std::cerr << "keyhole: " << why << "\n"
            << "usage: keyhole [--demo] [--data DIR] [--levels DIR] [--window WxH] [--fullscreen] [--offline]\n"
            << "       keyhole --headless [--demo] [--data DIR] [--levels DIR] [--script FILE|-] [--net up|down] [--ads test|fail|none]\n"
            << "               [--consent required|not-required] [--today DAY]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false, fullscreen = false, offline = false, demo = false;
  std::string data, script = "-";
  kh::AppOptions opts;
  int width = 1280, height = 768;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--headless") {
      headless = true;
    } else if (a == "--demo") {
      demo = true;
    } else if (a == "--fullscreen") {
      fullscreen = true;
    } else if (a == "--offline") {
      offline = true;
    } else if (a == "--data" || a == "--script" || a == "--net" || a == "--ads" || a == "--consent" ||
               a == "--today" || a == "--window" || a == "--levels") {
      const char* v = value();
      if (!v) return usage(a + " needs a value");
      std::string s = v;
      if (a == "--data") data = s;
      if (a == "--script") script = s;
      if (a == "--levels") opts.levelsDir = s;
      if (a == "--net") {
        if (s != "up" && s != "down") return usage("--net takes up or down");
        opts.netUp = s == "up";
      }
      if (a == "--ads") {
        if (s != "test" && s != "fail" && s != "none") return usage("--ads takes test, fail or none");
        opts.ads = s;
      }
      if (a == "--consent") {
        if (s != "required" && s != "not-required") return usage("--consent takes required or not-required");
        opts.consentRequired = s == "required";
      }
      if (a == "--today") {
        char* end = nullptr;
        long d = std::strtol(s.c_str(), &end, 10);
        if (*end || d < 1 || d > 31) return usage("--today takes a day of the month, 1 to 31");
        opts.today = static_cast<int>(d);
      }
      if (a == "--window") {
        if (std::sscanf(s.c_str(), "%dx%d", &width, &height) != 2 || width < 80 || height < 48)
          return usage("--window takes WIDTHxHEIGHT");
      }
    } else {
      return usage("unknown option " + a);
    }
  }
  kh::AppFactory factory = demo ? kh::demoFactory() : kh::gameFactory();

  if (headless) {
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
  w.width = width;
  w.height = height;
  w.fullscreen = fullscreen;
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
    so.offline = offline;
    running->services = kh::makeDesktopServices(stage, so);
    stage.services = &running->services->services();
    kh::AppOptions o = opts;
    o.dataDir = stage.platform ? stage.platform->dataDir() : data;
    o.today = stage.platform ? stage.platform->today() : opts.today;
    running->app = factory(stage, o);
    return running;
  });
}
