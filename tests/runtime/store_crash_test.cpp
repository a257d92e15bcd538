/*
 * Kills a process while it saves over and over, and checks that the file left behind opens as one
 * whole, recent state. Each run forks a child that sets all keys, flushes and reports its counter
 * through a pipe. The parent sends SIGKILL after 5 to 60 ms, then opens the same file itself. The
 * last reported counter is the lowest state the store may hold. The file lives on from run to run,
 * so the counter must not fall between runs either.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "runtime/store.h"

namespace kh {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 40;

std::string keyName(int i) { return "v" + std::to_string(i); }

// Every key's value is derived from the counter k, so a state mixed from two flushes shows.
Value valueFor(int k, int i) {
  using V = std::vector<Value>;
  switch (i % 5) {
    case 0: return Value(k + i * 0.125);
    case 1: return Value("k" + std::to_string(k) + "/" + std::to_string(i));
    case 2: return Value(V{Value(k), Value::hole(), Value(), Value::null(), Value((k + i) % 2 == 0)});
    case 3: return Value(V{Value(std::to_string(k)), Value(V{Value(-k)})});
    // The padding makes the stored length change with k: k=52 gives "xx52", k=50 gives plain "50".
    default: return Value(std::string(static_cast<std::size_t>(k % 50), 'x') + std::to_string(k));
  }
}

// Sets every key from a growing counter and flushes, forever; reports each k known to be committed.
[[noreturn]] void saveForever(const fs::path& file, int reportFd) {
  try {
    auto db = StoreDb::open(file, nullptr);
    Store& s = db->store("room1", "crash");
    // Going on from the stored counter keeps k growing across runs, which the parent's comparison
    // with lastK needs.
    int k = s.get("k") ? static_cast<int>(s.get("k")->asNumber()) : 0;
    for (;;) {
      ++k;
      for (int i = 0; i < kKeys; ++i) s.set(keyName(i), valueFor(k, i));
      s.set("k", Value(k));
      s.flush();
      if (k % 4 == 0) {
        // Only after the drain may k be reported, since the parent treats a reported k as
        // committed.
        db->drain();
        if (write(reportFd, &k, sizeof k) != sizeof k) _exit(4);
      }
    }
  } catch (...) {
    _exit(3);
  }
}

int lastReported(int fd) {
  int k = 0, got = 0;
  while (read(fd, &got, sizeof got) == sizeof got) k = got;
  return k;
}

TEST(StoreCrashTest, KilledWhileSavingReopensWhole) {
  fs::path dir = fs::path(testing::TempDir()) / ("kh-store-crash-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path file = dir / "keyhole.db";
  std::mt19937 rng(1234567);
  std::uniform_int_distribution<int> delayMs(5, 60);
  int lastK = 0;

  for (int run = 0; run < 50; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      saveForever(file, fds[1]);
    }
    // The parent must drop its own write end, or lastReported would wait forever for the end of
    // the pipe.
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;
    int committed = lastReported(fds[0]);
    close(fds[0]);

    std::vector<std::string> log;
    auto db = StoreDb::open(file, [&](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(log.empty()) << testing::PrintToString(log);
    Store& s = db->store("room1", "crash");
    // An empty store is right only while no earlier run and no report has shown a commit.
    if (s.keys().empty()) {
      ASSERT_EQ(lastK, 0) << "the store went empty after holding k=" << lastK;
      ASSERT_EQ(committed, 0);
      continue;
    }
    ASSERT_TRUE(s.get("k"));
    int k = static_cast<int>(s.get("k")->asNumber());
    ASSERT_EQ(s.keys().size(), std::size_t{kKeys + 1});
    for (int i = 0; i < kKeys; ++i) ASSERT_EQ(s.get(keyName(i)), valueFor(k, i)) << "k=" << k << " key " << i;
    ASSERT_GE(k, lastK) << "k went backwards";
    ASSERT_GE(k, committed) << "a commit reported as done was lost";
    lastK = k;
  }
  EXPECT_GT(lastK, 0) << "no flush was ever committed";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kh
