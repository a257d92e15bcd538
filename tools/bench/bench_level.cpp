// The level engine's budgets: what a level save (`save_fun`) costs the display thread, a level load from the
// start of the load to the first drawn frame of its start page, and a display frame with a scene change.
// Runs on Level A with the real widget kinds; the load includes the level check the level host runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contract/store_names.h"
#include "level_engine/game_clip.h"
#include "level_engine/level_check.h"
#include "level_engine/level_index.h"
#include "level_engine/level_kinds.h"
#include "platform/headless/headless_services.h"
#include "render/renderer.h"
#include "runtime/loader.h"
#include "runtime/stage.h"
#include "runtime/store.h"
#include "tools/bench/bare_fsync.h"
#include "widgets/widget_kinds.h"

namespace kh {
namespace {

namespace fs = std::filesystem;

// The shipped levels' documents, one per distinct level of the index; the first (button 1's) is the fixture
// of the play benchmarks.
const std::vector<std::string>& levelFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    std::string error;
    if (auto index = readLevelIndex(shippedLevelIndex(), error))
      for (const LevelEntry& e : index->distinctLevels()) out.push_back(index->documentOf(e).string());
    return out;
  }();
  return files;
}
std::string fixture(int level = 0) {
  const auto& files = levelFiles();
  return static_cast<std::size_t>(level) < files.size() ? files[static_cast<std::size_t>(level)] : std::string();
}

struct Level {
  fs::path dir = fs::temp_directory_path() / ("kh_bench_level_" + std::to_string(::getpid()));
  Stage stage;
  RecordingSound sound;
  std::unique_ptr<StoreDb> db;
  KindRegistry kinds;
  std::shared_ptr<Clip> holder = std::make_shared<Clip>("Holder");
  GameClip* game = nullptr;

  Level() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    stage.setSound(&sound);
    db = StoreDb::open(dir / "keyhole.db", nullptr);
    registerEngineKinds(kinds, {db.get(), [] { return 1; }});
    registerWidgetKinds(kinds);
    stage.root().addChild(holder);
  }
  ~Level() {
    stage.shutDown(*holder);
    holder->removeFromParent();
    db->drain();
    fs::remove_all(dir);
  }
  void load(const std::string& file = fixture()) {
    Loader loader(stage, kinds);
    loader.setCheck([this](const nlohmann::json& doc, const fs::path& folder) { return checkLevel(doc, folder, kinds); });
    loader.load(file, *holder, [this](Clip& root) { game = dynamic_cast<GameClip*>(root.child("gameMc")); },
                nullptr);
    stage.advance(1);
  }
  void unload() {
    Loader loader(stage, kinds);
    loader.unload(*holder);
    game = nullptr;
  }
  // Into play with a few items held, as a save in the middle of a level finds it.
  void play() {
    load();
    stage.advance(5);
    game->play_fun();
    stage.advance(700);
    game->nextfun();
    stage.advance(900);
    for (int n : {1, 2, 5, 6, 7}) {
      game->setFlag("t", n, true);
      game->return_inv_fun(*game->panelItem(n));
    }
    for (int n = 1; n <= 12; ++n) game->setFlag("seen_c", n, true);
    game->setFlag("door", 1, true);
  }
};

// save_fun on the display thread: builds every key and hands the flush to the writer; the commit is waited for
// untimed.
void BM_SaveFunDisplayThread(benchmark::State& state) {
  Level level;
  level.play();
  if (!level.game) {
    state.SkipWithError("the level did not load");
    return;
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    level.game->save_fun();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    level.db->drain();
  }
}
BENCHMARK(BM_SaveFunDisplayThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What one autosave tick of a level in play makes durable: the player took one more item since the last tick,
// so `save_fun` sends only the keys that changed, and the writer commits them. Against a bare write + fsync of
// the bytes of those changed keys and values, medians compared: x_bare_fsync is the durable commit off the
// display thread, as the writer times it (budget 2); x_bare_fsync_mean the same for the mean commit, which
// includes the commits that checkpoint the WAL; x_tick_bare_fsync the whole tick, from `save_fun` to the commit
// being on disk, with the key building and the hand-over to the writer. The level has been in play for a while
// first, as a tick finds it after the first minutes of a session.
void BM_AutosaveTickCommit(benchmark::State& state) {
  Level level;
  level.play();
  if (!level.game) {
    state.SkipWithError("the level did not load");
    return;
  }
  // The store save_fun writes: level 1's save.
  Store& store = level.db->store(levelScope(1), kLevelStore);
  int item = 0;
  // One more item taken, or given back on the next round, as play goes on between two ticks.
  auto playOn = [&] {
    int n = 3 + (item++ % 2);
    level.game->setFlag("t", n, !level.game->flag("t", n));
  };
  for (int warm = 0; warm < 100; ++warm) {
    playOn();
    level.game->save_fun();
    level.db->drain();
  }
  std::size_t changedBytes = 0;
  std::vector<double> ticks, commits;
  for (auto _ : state) {
    state.PauseTiming();
    playOn();
    std::map<std::string, std::string> before;
    for (auto& k : store.keys()) before[k] = encodeValue(*store.get(k));
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    level.game->save_fun();
    level.db->drain();
    ticks.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    commits.push_back(double(level.db->lastCommitTime().count()));
    for (auto& k : store.keys()) {
      std::string v = encodeValue(*store.get(k));
      if (before[k] != v) changedBytes += k.size() + v.size();
    }
    state.ResumeTiming();
  }
  if (ticks.empty()) return;
  std::size_t perTick = changedBytes / ticks.size();
  double baseline = bareWriteFsyncNs(perTick, level.dir);
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  double mean = 0;
  for (double c : commits) mean += c / double(commits.size());
  state.counters["changed_bytes"] = double(perTick);
  if (baseline > 0) {
    state.counters["x_bare_fsync"] = median(commits) / baseline;
    state.counters["x_bare_fsync_mean"] = mean / baseline;
    state.counters["x_tick_bare_fsync"] = median(ticks) / baseline;
  }
}
BENCHMARK(BM_AutosaveTickCommit)->Unit(benchmark::kMillisecond)->Iterations(200);

// A level load: reading and building the document, its start page, and the first composite with a renderer
// that has drawn nothing yet; the argument picks a level of the index.
void BM_LevelLoadToFirstFrame(benchmark::State& state) {
  Level level;
  std::string file = fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto renderer = std::make_unique<Renderer>(800, 480);
    state.ResumeTiming();
    level.load(file);
    renderer->render(level.stage, true);
    state.PauseTiming();
    if (!level.game) state.SkipWithError("the level did not load");
    level.unload();
    renderer.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelLoadToFirstFrame)
    ->DenseRange(0, static_cast<int>(levelFiles().size()) - 1)
    ->Unit(benchmark::kMillisecond)->Iterations(20);

// A display frame in which the game clip changes scene: the jump, the new scene's widgets, and the composite.
void BM_SceneChangeFrame(benchmark::State& state) {
  Level level;
  level.play();
  if (!level.game) {
    state.SkipWithError("the level did not load");
    return;
  }
  Renderer renderer(800, 480);
  const char* scenes[] = {"s1", "s2", "s12", "s13"};
  for (const char* s : scenes) {
    level.game->gotoAndStop(s);
    renderer.render(level.stage, true);
  }
  int i = 0;
  for (auto _ : state) {
    level.game->gotoAndStop(scenes[++i % 4]);
    level.stage.displayFrame();
    renderer.render(level.stage);
  }
}
BENCHMARK(BM_SceneChangeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kh
