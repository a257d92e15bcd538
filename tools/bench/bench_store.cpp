// Store saves against a bare write + fsync of the same bytes, and the part of a save the display thread pays.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/store.h"
#include "tools/bench/bare_fsync.h"

namespace kh {
namespace {

namespace fs = std::filesystem;

constexpr int kSaveValues = 600;

Value saveValue(int i, int round) {
  switch (i % 6) {
    case 0: return Value(i + round);
    case 1: return Value((i + round) * 0.37);
    case 2: return Value((i + round) % 2 == 0);
    case 3: return Value("item_" + std::to_string(i + round));
    case 4: return Value(std::vector<Value>{Value(round), Value::hole(), Value("x")});
    default: return Value::null();
  }
}

std::string saveKey(int i) { return "slot" + std::to_string(i); }

// A fresh folder under the temp dir, removed with the object.
struct BenchDir {
  fs::path path = fs::temp_directory_path() / ("kh-bench-store-" + std::to_string(getpid()));
  BenchDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~BenchDir() { fs::remove_all(path); }
};

// Bytes one save puts in rows: keys and encoded values.
std::size_t saveBytes() {
  std::size_t n = 0;
  for (int i = 0; i < kSaveValues; ++i) n += saveKey(i).size() + encodeValue(saveValue(i, 0)).size();
  return n;
}

void setSave(Store& s, int round) {
  for (int i = 0; i < kSaveValues; ++i) s.set(saveKey(i), saveValue(i, round));
}

// The baseline the 600-value commit is measured against, taken once.
double bareFsyncNs() {
  static double ns = [] {
    BenchDir dir;
    return bareWriteFsyncNs(saveBytes(), dir.path);
  }();
  return ns;
}

// The durable commit: set 600 values, flush, wait for the writer thread to commit.
void BM_StoreFlushCommit(benchmark::State& state) {
  BenchDir dir;
  auto db = StoreDb::open(dir.path / "keyhole.db", nullptr);
  Store& s = db->store("level", "1");
  int round = 0;
  double baseline = bareFsyncNs();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    setSave(s, ++round);
    s.flush();
    db->drain();
  }
  double per = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
               static_cast<double>(state.iterations());
  if (baseline > 0) state.counters["x_bare_fsync"] = per / baseline;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * saveBytes()));
}
BENCHMARK(BM_StoreFlushCommit)->Unit(benchmark::kMillisecond);

// The baseline of the commit above: the same number of bytes written to a file and fsynced.
void BM_BareWriteFsync(benchmark::State& state) {
  BenchDir dir;
  std::string bytes(saveBytes(), 'k');
  int fd = ::open((dir.path / "bare.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot create the file");
    return;
  }
  for (auto _ : state) {
    if (pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0) {
      state.SkipWithError("write failed");
      break;
    }
  }
  close(fd);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BareWriteFsync)->Unit(benchmark::kMillisecond);

// What a save costs the display thread: set 600 values and flush; the commit is waited for untimed.
void BM_StoreFlushDisplayThread(benchmark::State& state) {
  BenchDir dir;
  auto db = StoreDb::open(dir.path / "keyhole.db", nullptr);
  Store& s = db->store("level", "1");
  int round = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    setSave(s, ++round);
    s.flush();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    db->drain();
  }
}
BENCHMARK(BM_StoreFlushDisplayThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kh
