// The real game on `--script -`, fed line by line while it runs, its answers read back: for tests that act on the
// running process (kill it, fill its disk) between lines.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace kh {

class LiveGame {
 public:
  // `runAs`: a user the game runs as (through setpriv), none for this one's own. `quiet`: its log goes nowhere.
  explicit LiveGame(const std::filesystem::path& data, const std::string& runAs = {}, bool quiet = false) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      if (quiet) {
        int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
      }
      for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      if (runAs.empty())
        execl(KEYHOLE_BINARY, KEYHOLE_BINARY, "--headless", "--data", data.c_str(), "--script", "-",
              static_cast<char*>(nullptr));
      else
        execl("/usr/bin/setpriv", "setpriv", ("--reuid=" + runAs).c_str(), ("--regid=" + runAs).c_str(),
              "--clear-groups", KEYHOLE_BINARY, "--headless", "--data", data.c_str(), "--script", "-",
              static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  LiveGame(const LiveGame&) = delete;
  LiveGame& operator=(const LiveGame&) = delete;
  ~LiveGame() { end(); }

  void send(const std::string& lines) {
    fputs(lines.c_str(), to_);
    fflush(to_);
  }
  // Sends the lines and one that answers with a line of JSON, and returns that answer.
  nlohmann::json ask(const std::string& lines, const std::string& question = "dump") {
    send(lines + question + "\n");
    return answer([](const nlohmann::json&) { return true; });
  }
  // Sends the lines and a dump, and reads on until the dump's answer (an object naming its page).
  nlohmann::json dump(const std::string& lines) {
    send(lines + "dump\n");
    return answer([](const nlohmann::json& j) { return j.is_object() && j.contains("page"); });
  }
  void kill(int sig = SIGKILL) {
    if (pid_ > 0) ::kill(pid_, sig);
  }
  // Killed, and waited for.
  void killNow() {
    kill();
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // Closes its input (an orderly end) and returns how it ended, as waitpid gives it.
  int end() {
    if (to_) fclose(to_);
    to_ = nullptr;
    int status = -1;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    if (from_) fclose(from_);
    from_ = nullptr;
    return status;
  }

 private:
  // The first line of JSON that is `wanted`; an error line or the game's end as {"error": ...}.
  template <class Wanted>
  nlohmann::json answer(Wanted wanted) {
    static char buf[1 << 17];
    while (fgets(buf, sizeof buf, from_)) {
      auto j = nlohmann::json::parse(buf, nullptr, false);
      if (!j.is_discarded() && wanted(j)) return j;
      if (std::string(buf).rfind("error", 0) == 0) return nlohmann::json{{"error", buf}};
    }
    return nlohmann::json{{"error", "the game ended"}};
  }

  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace kh
