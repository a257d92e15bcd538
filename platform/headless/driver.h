// The driver: runs the whole game from a script of commands, one a line, and prints what tests and tools read
// (dump, inspect, store, log). Headless it plays on the virtual clock; given another session (the window) it
// plays there. A malformed line or a target not on display prints "error: ..." and ends the run with exit code 2.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/driver_session.h"

namespace kh {

class Driver {
 public:
  // Headless: the game on the virtual clock.
  Driver(AppFactory factory, AppOptions opts, std::ostream& out);
  // On a session of the caller's, which outlives the driver.
  Driver(DriverSession& session, std::ostream& out);
  ~Driver();

  // Runs every line of `in`, flushing each output line as it is written. Returns the exit code.
  int run(std::istream& in);
  // From now on SIGTERM and SIGINT end run() as the end of its script does: the orderly exit, with the exit
  // work and every pending write committed. A read of the script that the signal interrupts ends too.
  static void endOnSignals();
  // Runs one line; false when the run ends (an error, or the application exited).
  bool runLine(const std::string& line);
  int exitCode() const { return exitCode_; }
  Stage& stage() { return session_->stage(); }

  // The clip tree under `c` in the inspect form.
  static nlohmann::json inspect(const Clip& c);

 private:
  bool fail(const std::string& message);
  bool resolve(const std::string& target, Point& p);
  Clip* findOnDisplay(const std::string& name) const;
  nlohmann::json dump();
  void logged(const std::string& line);

  std::ostream& out_;
  std::unique_ptr<DriverSession> owned_;
  DriverSession* session_ = nullptr;
  int exitCode_ = 0;
  bool finished_ = false;
  std::vector<std::string> logLines_;  // since the last `log`
  std::vector<std::string> dumpLog_;   // since the last `dump`
};

}  // namespace kh
