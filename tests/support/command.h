// Running a command line from a test.
#pragma once

#include <cstdio>
#include <string>

namespace kh {

// What a command line printed on its standard output and its status as pclose gives it (-1 when it could not
// start); a command that adds " 2>&1" has its standard error read with its output.
struct CommandRun {
  int status = -1;
  std::string output;
};
inline CommandRun runCommand(const std::string& cmd) {
  CommandRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  r.status = ::pclose(p);
  return r;
}

}  // namespace kh
