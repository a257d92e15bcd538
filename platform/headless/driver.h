// The headless driver: runs the whole game on the virtual clock from a script of commands, one a line, and
// prints what tests and tools read (dump, inspect, store, log). A malformed line or a target not on display
// prints "error: ..." and ends the run with exit code 2.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/driven_app.h"
#include "platform/desktop/service_bundle.h"
#include "platform/headless/headless_services.h"

namespace kh {

class Driver {
 public:
  Driver(AppFactory factory, AppOptions opts, std::ostream& out);
  ~Driver();

  // Runs every line of `in`, flushing each output line as it is written. Returns the exit code.
  int run(std::istream& in);
  // Runs one line; false when the run ends (an error, or the application exited).
  bool runLine(const std::string& line);
  int exitCode() const { return exitCode_; }
  Stage& stage() { return *stage_; }

  // The clip tree under `c` in the inspect form.
  static nlohmann::json inspect(const Clip& c);

 private:
  void start();
  void stop(bool orderly);
  bool fail(const std::string& message);
  bool resolve(const std::string& target, Point& p);
  Clip* findOnDisplay(const std::string& name) const;
  void settle();
  nlohmann::json dump();

  AppFactory factory_;
  AppOptions opts_;
  std::ostream& out_;
  int exitCode_ = 0;
  Millis offset_ = 0;  // virtual time carried across restarts
  std::unique_ptr<RecordingSound> sound_;
  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<ServiceBundle> services_;
  std::unique_ptr<DrivenApp> app_;
  std::vector<std::string> logLines_;  // since the last `log`
  std::vector<std::string> dumpLog_;   // since the last `dump`
  std::vector<std::string> urls_;
};

}  // namespace kh
