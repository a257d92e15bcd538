// The game on a failing disk: writes and syncs failing with ENOSPC or EIO after N calls, swept over a scripted
// play of Level B; a small filesystem filled up; data folders that cannot be used. Nothing crashes, the player is
// told, and what the stores reported committed is all there after a restart, whole.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "platform/headless/driver.h"
#include "runtime/store.h"
#include "support/fault_vfs.h"
#include "support/game_binary.h"
#include "support/live_game.h"
#include "support/level_script.h"
#include "support/test_dir.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Snapshot = std::map<std::string, std::string>;  // "scope/store/key" -> encoded value

// Every value of the profile and of Level B's save, as encoded on disk.
Snapshot snapshot(StoreDb& db) {
  Snapshot out;
  for (auto [scope, name] : {std::pair<std::string, std::string>{kProfileScope, kProfileStore},
                             {levelScope(2), kLevelStore}}) {
    Store& s = db.store(scope, name);
    for (const auto& key : s.keys()) out[scope + "/" + name + "/" + key] = encodeValue(*s.get(key));
  }
  return out;
}

// The opening of Level B's playthrough (title page, a new game, the first rooms, its saves) with coins put
// between its steps, so both stores are written all along.
bool longSweep() {
  const char* env = std::getenv("KEYHOLE_FAULT_SWEEP");
  return env && std::string(env) == "long";
}

// The long sweep plays the whole playthrough.
std::vector<std::string> scriptedPlay() {
  std::vector<std::string> lines;
  std::istringstream in(levelPlaythrough("b"));
  int steps = 0;
  const std::size_t cap = longSweep() ? 100000 : 60;
  for (std::string line; std::getline(in, line) && lines.size() < cap;) {
    if (line.empty() || line == "dump") continue;
    if (line[0] == '#') {
      lines.push_back("put room1 coinPoint " + std::to_string(100 + ++steps));
      continue;
    }
    lines.push_back(line);
  }
  lines.push_back("wait 2600");
  return lines;
}

struct SweepFigures {
  int runs = 0, lost = 0, torn = 0, damaged = 0;
  long calls = 0;
};

// One run of the scripted play with the disk failing after `after` write and sync calls. A lasting fault ends
// in a crash (nothing more reaches the disk), a passing one in an orderly exit. Then the file is opened again.
void playFailing(const fs::path& dir, long after, int error, bool lasting, SweepFigures& f) {
  SCOPED_TRACE("after " + std::to_string(after) + " calls, errno " + std::to_string(error) +
               (lasting ? ", lasting" : ", once"));
  fs::remove_all(dir);
  fs::create_directories(dir);
  AppOptions opts;
  opts.dataDir = (dir / "data").string();
  GameApp* app = nullptr;
  std::ostringstream out;
  Snapshot committed;
  // Every value each key was flushed with, in order ("" for a removal), and where in that the committed one is.
  std::map<std::string, std::vector<std::string>> seen;
  std::map<std::string, std::size_t> committedAt;
  const std::string kRemoved;
  {
    fault::arm(after, error, lasting);
    Driver driver([&](Stage& s, const AppOptions& o) {
                    auto a = std::make_unique<GameApp>(s, o, GameApp::defaultConfig());
                    app = a.get();
                    app->stores().observeFlushes([&](const StoreJob& job) {
                      std::string prefix = job.scope + "/" + job.name + "/";
                      if (job.clearFirst)
                        for (auto& [key, history] : seen)
                          if (key.rfind(prefix, 0) == 0) history.push_back(kRemoved);
                      for (const auto& key : job.removed) seen[prefix + key].push_back(kRemoved);
                      for (const auto& [key, bytes] : job.puts) seen[prefix + key].push_back(bytes);
                    });
                    return a;
                  },
                  opts, out);
    auto note = [&] {
      // Committed: no store holds changes that are not on disk.
      if (app->stores().unsaved() != 0 || app->stores().unflushed()) return;
      committed = snapshot(app->stores());
      for (auto& [key, value] : committed)
        if (!seen[key].empty()) committedAt[key] = seen[key].size() - 1;
    };
    note();
    for (const std::string& line : scriptedPlay()) {
      ASSERT_TRUE(driver.runLine(line)) << line << "\n" << out.str();
      note();
    }
    if (lasting) {
      ASSERT_TRUE(driver.runLine("crash"));
    }
    fault::disarm();
  }
  ++f.runs;
  std::vector<std::string> log;
  auto db = StoreDb::open(dir / "data" / "keyhole.db", [&](const std::string& l) { log.push_back(l); });
  for (const auto& l : log)
    if (l.find("damaged") != std::string::npos || l.find("does not decode") != std::string::npos) ++f.damaged;
  EXPECT_TRUE(log.empty()) << testing::PrintToString(log);
  Snapshot disk = snapshot(*db);
  for (auto& [key, value] : committed) {
    auto it = disk.find(key);
    const auto& history = seen[key];
    // The committed value, or one flushed after it; never an older one.
    auto from = history.begin() + static_cast<long>(committedAt[key]);
    bool ok = std::find(from, history.end(), it == disk.end() ? kRemoved : it->second) != history.end();
    if (!ok) ++f.lost;
    EXPECT_TRUE(ok) << key << " lost";
  }
  // Nothing torn: every value on disk is one the game flushed.
  for (auto& [key, value] : disk) {
    const auto& history = seen[key];
    bool known = std::find(history.begin(), history.end(), value) != history.end();
    if (!known) ++f.torn;
    EXPECT_TRUE(known) << key << " holds a value the game never flushed";
  }
}

TEST(DiskFaults, FailingWritesAndSyncsSweptOverAPlayLoseNothingCommitted) {
  fault::install();
  fs::path dir = freshTestDir("disk-sweep");
  // The calls one whole play makes, counted with a fault that never comes.
  SweepFigures f;
  fault::arm(1L << 40, EIO, true);
  {
    SweepFigures ignore;
    playFailing(dir, 1L << 40, EIO, false, ignore);
  }
  const long total = fault::state().seen;
  ASSERT_GT(total, 10);
  // KEYHOLE_FAULT_SWEEP=long tries every N; the suite tries a spread of them.
  const long step = longSweep() ? 1 : std::max(1L, total / 6);
  for (long n = 0; n <= total; n += step)
    for (int error : {ENOSPC, EIO})
      for (bool lasting : {true, false}) playFailing(dir, n, error, lasting, f);
  std::cout << "fault sweep: N from 0 to " << total << " step " << step << ", " << f.runs << " runs, 0 crashes, "
            << f.lost << " committed values lost, " << f.torn << " torn values, " << f.damaged
            << " damaged files\n";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kh

namespace kh {
namespace {

bool shows(const json& dump, const std::string& name) {
  const json& shown = dump["shown"];
  return shown.is_array() && std::find(shown.begin(), shown.end(), name) != shown.end();
}

std::string noticeText(LiveGame& game) {
  json j = game.ask("", "inspect saveNotice");
  for (const auto& c : j["children"])
    if (c["name"] == "message") return c.value("text", "");
  return {};
}

// Fills the filesystem of `dir` up to its last byte.
void fill(const fs::path& file) {
  FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_TRUE(f);
  std::vector<char> chunk(4096, 'f');
  while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size() && std::fflush(f) == 0) {
  }
  std::fclose(f);
  // What is left below a block.
  f = std::fopen((file.string() + "-tail").c_str(), "wb");
  if (f) {
    while (std::fputc('f', f) != EOF && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
}

// A small filesystem, mounted for the test and gone after it: a tmpfs, or an ext4 image on a loop device.
struct SmallDisk {
  fs::path at;
  fs::path image;
  bool mounted = false;
  SmallDisk(const fs::path& where, const char* tmpfsOptions) : at(where) {
    fs::create_directories(at);
    mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, tmpfsOptions) == 0;
  }
  // ext4 of `megabytes`, with the 1 KiB blocks mkfs gives so small a disk.
  SmallDisk(const fs::path& where, int megabytes) : at(where), image(where.string() + ".img") {
    fs::create_directories(at);
    std::string cmd = "truncate -s " + std::to_string(megabytes) + "M '" + image.string() +
                      "' && mkfs.ext4 -q -F '" + image.string() + "' >/dev/null 2>&1 && mount -o loop '" +
                      image.string() + "' '" + at.string() + "' 2>/dev/null";
    mounted = std::system(cmd.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted) ::umount2(at.c_str(), MNT_DETACH);
    if (!image.empty()) fs::remove(image);
  }
};

const std::string kToLevelSelect = "wait 3300\ntap play_btnm\nwait 100\n";

// The data folder on a full disk: the game opens its store (with a WAL) without a crash, plays on, tells the
// player after three failed saves, keeps everything, and writes it all once there is room again. On ext4 a
// mapped WAL index (-shm) would fault the process here: its pages are holes that the full disk cannot fill.
TEST(DiskFaults, AFullDiskIsToldAndEverythingIsWrittenOnceThereIsRoom) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small filesystem needs root";
  fs::path dir = freshTestDir("full-disk");
  SmallDisk disk(dir / "disk", 8);
  if (!disk.mounted) GTEST_SKIP() << "no loop-mounted ext4 here (mkfs.ext4 and a loop device are needed)";
  const fs::path data = disk.at / "data";
  {
    LiveGame game(data);
    json d = game.ask(kToLevelSelect + "put room1 coinPoint 99\n");
    ASSERT_EQ(d["page"], "level") << d.dump();
    EXPECT_FALSE(shows(d, "saveNotice"));
    // Killed, so its WAL stays beside the file for the next start to open on the full disk.
    EXPECT_EQ(game.ask("", "store room1")["coinPoint"], 99);
    game.kill();
  }
  // As a data folder restored from a copy is: its WAL, no WAL index.
  fs::remove(data / "keyhole.db-shm");
  fill(disk.at / "filler");

  LiveGame game(data);
  json d = game.ask(kToLevelSelect);
  ASSERT_EQ(d["page"], "level") << d.dump();
  EXPECT_EQ(d["coins"], 99);
  d = game.ask("tap S2\nrate later\nframes 2\nwait 10\n" + kNewGameScript);
  ASSERT_TRUE(d["level"].is_object()) << d.dump();
  d = game.ask("put room1 coinPoint 5\nput room1 coinPoint 6\nput room1 coinPoint 7\nwait 100\n");
  EXPECT_TRUE(shows(d, "saveNotice")) << d.dump();
  EXPECT_EQ(noticeText(game), "Your progress can't be saved right now: the disk is full.");
  EXPECT_GT(game.ask("", "saving")["unsaved"], 0);

  fs::remove(disk.at / "filler");
  fs::remove(disk.at / "filler-tail");
  d = game.ask("wait " + std::to_string(GameApp::kRetryMs + 100) + "\n");
  EXPECT_FALSE(shows(d, "saveNotice")) << d.dump();
  EXPECT_EQ(game.ask("", "saving")["unsaved"], 0);
  json level = game.ask("", "store level 2");
  EXPECT_EQ(game.end(), 0);

  LiveGame again(data);
  EXPECT_EQ(again.ask("", "store room1")["coinPoint"], 7);
  EXPECT_EQ(again.ask("", "store level 2"), level);
  json log = again.ask("", "log");
  for (const auto& line : log) EXPECT_EQ(line.get<std::string>().find("store:"), std::string::npos) << line;
}

// Data folders the game cannot use: it says so naming the folder, plays on, and nothing crashes.
TEST(DiskFaults, DataFoldersThatCannotBeUsedAreToldByName) {
  ASSERT_TRUE(gameBinaryBuilt());
  fs::path dir = freshTestDir("data-folders");
  const bool root = ::geteuid() == 0;
  struct Case {
    std::string name;
    fs::path data;
    std::string words;  // what the notice says after "right now: "
    std::string runAs;
  };
  std::vector<Case> cases;
  std::ofstream(dir / "plain") << "x";
  cases.push_back({"a file", dir / "plain", (dir / "plain").string() + " is not a folder", {}});
  cases.push_back({"a parent that is a file", dir / "plain" / "data", (dir / "plain").string() + " is not a folder", {}});
  fs::create_directories(dir / "closed");
  ::chmod((dir / "closed").c_str(), 0700);
  if (root) {
    // Root may write anywhere: the game runs as nobody, and the read-only folder is a read-only mount.
    cases.push_back({"no permission", dir / "closed", "Keyhole may not write in the folder " + (dir / "closed").string(), "65534"});
  } else {
    ::chmod((dir / "closed").c_str(), 0500);
    cases.push_back({"no permission", dir / "closed", "Keyhole may not write in the folder " + (dir / "closed").string(), {}});
  }
  cases.push_back({"a missing parent that cannot be made", dir / "closed" / "deeper" / "data",
                   "Keyhole may not make the folder " + (dir / "closed" / "deeper" / "data").string(), root ? "65534" : ""});
  std::unique_ptr<SmallDisk> ro;
  if (root) {
    ro = std::make_unique<SmallDisk>(dir / "ro", "size=1m,mode=0755");
    if (ro->mounted) {
      fs::create_directories(ro->at / "data");
      // A saved game there, from before the disk became read-only.
      {
        LiveGame before(ro->at / "saved");
        before.ask(kToLevelSelect + "put room1 coinPoint 42\n");
      }
      ::mount(nullptr, ro->at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
      cases.push_back({"read-only", ro->at / "data", "the folder " + (ro->at / "data").string() + " is on a read-only disk", {}});
      cases.push_back({"read-only, with a saved game", ro->at / "saved",
                       "the folder " + (ro->at / "saved").string() + " is on a read-only disk", {}});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveGame game(c.data, c.runAs);
    json d = game.ask(kToLevelSelect);
    ASSERT_EQ(d["page"], "level") << d.dump();
    // The saved game is read as it is; elsewhere the game starts from the defaults.
    EXPECT_EQ(d["coins"], c.name == "read-only, with a saved game" ? 42 : 10);
    d = game.ask("put room1 coinPoint 43\n");
    EXPECT_TRUE(shows(d, "saveNotice")) << d.dump();
    EXPECT_EQ(noticeText(game), "Your progress can't be saved right now: " + c.words + ".");
    d = game.ask("tap S1\nrate later\nframes 2\nwait 10\n" + kNewGameScript);
    EXPECT_TRUE(d["level"].is_object()) << d.dump();
    EXPECT_GE(game.ask("", "saving")["unsaved"], 1);
    EXPECT_EQ(game.end(), 0);
  }
  if (!root) ::chmod((dir / "closed").c_str(), 0700);
  ro.reset();
  fs::remove_all(dir);
}

// SIGTERM and SIGINT end the game as closing its window does: the exit work runs, the last writes are
// committed, and the process exits normally; the level resumes as it was left.
TEST(CleanEnds, TermAndIntEndTheGameInOrder) {
  ASSERT_TRUE(gameBinaryBuilt());
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    fs::path dir = freshTestDir("clean-end");
    json left;
    {
      LiveGame game(dir / "data");
      left = game.ask(openLevelScript(2) + kNewGameScript + "tap pMc12\nwait 10\ntap obj_mc1\nwait 800\n");
      ASSERT_TRUE(left["level"].is_object()) << left.dump();
      game.kill(sig);
      int status = game.end();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    LiveGame again(dir / "data");
    json resumed = again.ask(openLevelScript(2) + kResumeScript);
    ASSERT_TRUE(resumed["level"].is_object()) << resumed.dump();
    EXPECT_EQ(resumed["level"]["inventory"], left["level"]["inventory"]);
    EXPECT_EQ(resumed["level"]["t"], left["level"]["t"]);
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace kh
