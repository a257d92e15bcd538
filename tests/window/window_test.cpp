// The game's window under a real display (Xvfb in CI): input mapped through the stretch, pixels on the window,
// resizing, and the services of the windowed platform.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/stage.h"
#include "support/command.h"

namespace kh {
namespace {

// Opaque colours with alpha in the top byte. The pixel checks mask both sides with 0xffffff, so
// only red, green and blue are compared.
constexpr Color kBackground = 0xff2040a0;
constexpr Color kButton = 0xffe0c020;
constexpr Color kPressed = 0xff20c040;
// The button covers design (550,250) to (650,350).
constexpr Rect kButtonBox{550, 250, 100, 100};

// A DISPLAY that is set but empty counts as no display, the same as one that is unset.
bool hasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// A background and a button; the button turns kPressed when pressed. Records what each press reached. With
// `fade`, the whole screen changes every display frame.
struct TwoClipGame {
  bool fade = false;
  bool turnsPage = false;  // a press on the button stands for one that brings another page
  std::vector<Point> buttonPresses, backgroundPresses;
  std::uint64_t pressTurn = 0;  // the loop turn during which the button was first pressed
  // The fixture sets this to the finished turn's number plus one, so during a turn it equals that
  // turn's own number: after turn 7 is reported it is 8, and a press delivered in turn 8 stores 8.
  std::uint64_t turnsSeen = 0;

  std::shared_ptr<void> build(Stage& stage) {
    auto bg = std::make_shared<Clip>("bg");
    bg->setName("bg");
    bg->setArt(std::make_shared<ShapeArt>(Rect{0, 0, kDesignWidth, kDesignHeight},
                                          ShapeArt::Style{.fill = kBackground}));
    bg->on(PointerEv::Press, "record", [this](PointerEvent& e) { backgroundPresses.push_back(e.stage); });
    Clip* g = bg.get();
    if (fade) g->onEnterFrame("fade", [g] { g->setAlpha(g->alpha() > 0.1 ? g->alpha() - 0.01 : 1); });
    auto art = std::make_shared<ShapeArt>(kButtonBox, ShapeArt::Style{.fill = kButton});
    auto button = std::make_shared<Clip>("button");
    button->setName("button");
    button->setArt(art);
    button->setHandCursor(true);
    Clip* b = button.get();
    Stage* st = &stage;
    button->on(PointerEv::Press, "record", [this, art, b, st](PointerEvent& e) {
      if (turnsPage) st->pageChanged();
      if (buttonPresses.empty()) pressTurn = turnsSeen;
      buttonPresses.push_back(e.stage);
      art->setFill(kPressed);
      b->markDirty();
    });
    stage.root().addChild(bg);
    stage.root().addChild(button);
    return nullptr;
  }
};

void pushMouse(Uint32 type, std::uint32_t windowId, int x, int y, Uint32 which = 0, Uint8 clicks = 1) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = windowId;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = clicks;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// Touch positions are fractions of the window from 0 to 1, unlike the pixels of pushMouse. The
// touch and finger ids are fixed so that a down and the following up belong to the same finger.
void pushFinger(Uint32 type, std::uint32_t windowId, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.windowID = windowId;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 7;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  SDL_PushEvent(&e);
}

void tap(std::uint32_t windowId, int x, int y) {
  pushMouse(SDL_MOUSEBUTTONDOWN, windowId, x, y);
  pushMouse(SDL_MOUSEBUTTONUP, windowId, x, y);
}

// The colour at a design point of a frame read back from the window, without alpha.
std::uint32_t colourAt(const WindowTurn& t, Point design) {
  // Scales design units to window pixels and truncates: in a 1000x600 window (600, 300) becomes
  // (750, 375), at index 375 * 1000 + 750 in the row-major pixels. The point must lie inside the
  // design area and the frame must have been captured, since neither is checked here.
  int x = static_cast<int>(design.x * t.width / kDesignWidth);
  int y = static_cast<int>(design.y * t.height / kDesignHeight);
  return t.shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)] &
         0xffffff;
}

std::string dataDir() { return (std::filesystem::temp_directory_path() / "keyhole-window-test").string(); }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running.
    if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY: the test window.xvfb runs these under a virtual X server";
    // Set before the window starts SDL, so no sound device is needed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // With the 800x480 design this gives a stretch of 1.25 both ways, which the pixel positions in
    // the tests rely on.
    opts.width = 1000;
    opts.height = 600;
    opts.dataDir = dataDir();
    opts.captureFrames = true;
  }

  // Runs the window; `onTurn` sees each turn after it is recorded.
  int run(std::function<void(const WindowTurn&)> onTurn = {}) {
    // The records are updated before the test's own callback runs, so the callback can already use
    // windowId. The callback is captured by copy because the parameter of run is not what the
    // options should depend on.
    opts.onTurn = [this, onTurn](const WindowTurn& t) {
      if (windowId == 0) windowId = t.windowId;
      // Turns that drew nothing are left out, so the size of `drawn` is the number of frames
      // really composited.
      if (t.composited) drawn.push_back(t);
      work.push_back(t.workMs);
      game.turnsSeen = t.turn + 1;
      if (onTurn) onTurn(t);
    };
    return runWindow(opts, [this](Stage& stage) {
      auto keep = game.build(stage);
      // The timer runs on the stage's clock, by which time an earlier turn has supplied the window
      // id that the queued events need.
      stage.clock().after(200, [this] { pressAt200ms(); });
      return keep;
    });
  }

  // Null means that the turn drew nothing or never ran. The pointer leads into `drawn`, so it is
  // good only while no more turns are added, that is, after run has returned.
  const WindowTurn* drawnAt(std::uint64_t turn) const {
    for (auto& t : drawn)
      if (t.turn == turn) return &t;
    return nullptr;
  }

  // Work per turn (advance + render + upload + present), for the budget; tests never assert a time. The first
  // turn also pays for the first rasterisation and the first present, so it is shown apart.
  void report(const char* what) const {
    // The min keeps the start from passing the end when no turn was recorded.
    std::vector<double> later(work.begin() + std::min<std::ptrdiff_t>(1, std::ssize(work)), work.end());
    std::vector<double> drawnLater;
    for (auto& t : drawn)
      if (t.turn > 0) drawnLater.push_back(t.workMs);
    // Takes its list by value because it sorts it. For an even count the median is the upper of
    // the middle two: with four values, the third. An empty list gives zeros.
    auto stats = [](std::vector<double> w) {
      std::sort(w.begin(), w.end());
      return std::pair{w.empty() ? 0 : w[w.size() / 2], w.empty() ? 0 : w.back()};
    };
    auto [all, allMax] = stats(later);
    auto [d, dMax] = stats(drawnLater);
    std::printf("[window] %s: first turn %.2f ms; %zu later turns median %.2f max %.2f ms, of which %zu drawn: "
                "median %.2f max %.2f ms\n",
                what, work.empty() ? 0 : work.front(), later.size(), all, allMax, drawnLater.size(), d, dMax);
  }

  void resizeRedrawsAtTheNewSize();

  WindowOptions opts;
  TwoClipGame game;
  std::uint32_t windowId = 0;
  std::vector<WindowTurn> drawn;
  std::vector<double> work;
  std::function<void()> pressAt200ms;
};

TEST_F(WindowTest, PressesLandOnTheClipDrawnUnderThem) {
  opts.maxFrames = 30;
  pressAt200ms = [this] {
    tap(windowId, 750, 375);  // design (600, 300): the button
    // A touch that SDL also reports as a mouse: only the finger counts.
    pushMouse(SDL_MOUSEBUTTONDOWN, windowId, 700, 330, SDL_TOUCH_MOUSEID);
    // This lands on design (560, 264), inside the button, so a copy that was counted would make
    // three button presses and not two.
    pushMouse(SDL_MOUSEBUTTONUP, windowId, 700, 330, SDL_TOUCH_MOUSEID);
    pushFinger(SDL_FINGERDOWN, windowId, 0.7f, 0.6f);  // design (560, 288): the button
    pushFinger(SDL_FINGERUP, windowId, 0.7f, 0.6f);
    tap(windowId, 100, 100);  // design (80, 80): the background only
  };
  ASSERT_EQ(run(), 0);
  report("presses");

  ASSERT_EQ(game.buttonPresses.size(), 2u);
  EXPECT_NEAR(game.buttonPresses[0].x, 600, 1e-9);
  EXPECT_NEAR(game.buttonPresses[0].y, 300, 1e-9);
  // A looser tolerance than for the mouse, because 0.7f and 0.6f are floats and do not hold those
  // fractions exactly.
  EXPECT_NEAR(game.buttonPresses[1].x, 560, 1e-3);
  EXPECT_NEAR(game.buttonPresses[1].y, 288, 1e-3);
  // One press only: those on the button must not reach the background beneath it as well.
  ASSERT_EQ(game.backgroundPresses.size(), 1u);
  EXPECT_NEAR(game.backgroundPresses[0].x, 80, 1e-9);
  EXPECT_NEAR(game.backgroundPresses[0].y, 80, 1e-9);

  ASSERT_FALSE(drawn.empty());
  const WindowTurn& first = drawn.front();
  ASSERT_FALSE(first.shown.empty());
  EXPECT_EQ(first.width, 1000);
  EXPECT_EQ(first.height, 600);
  EXPECT_EQ(colourAt(first, {600, 300}), kButton & 0xffffff);
  // This and the next two points lie 10 units outside the button's left, right and top edges, so a
  // wrong scale or offset shows up as the wrong colour.
  EXPECT_EQ(colourAt(first, {540, 300}), kBackground & 0xffffff);
  EXPECT_EQ(colourAt(first, {660, 300}), kBackground & 0xffffff);
  EXPECT_EQ(colourAt(first, {600, 240}), kBackground & 0xffffff);

  // The press shows in the frame drawn in the same turn that delivered it.
  const WindowTurn* pressed = drawnAt(game.pressTurn);
  ASSERT_NE(pressed, nullptr) << "nothing drawn in the turn of the press";
  ASSERT_FALSE(pressed->shown.empty());
  EXPECT_EQ(colourAt(*pressed, {600, 300}), kPressed & 0xffffff);
  EXPECT_EQ(colourAt(*pressed, {80, 80}), kBackground & 0xffffff);
}

// The second click of a double click on something that brought a page is held back; a double click elsewhere,
// or one after a press that changed nothing, goes through.
TEST_F(WindowTest, ADoubleClickThatBroughtAPageActsOnce) {
  opts.maxFrames = 20;
  game.turnsPage = true;
  pressAt200ms = [this] {
    tap(windowId, 750, 375);
    pushMouse(SDL_MOUSEBUTTONDOWN, windowId, 752, 376, 0, 2);
    pushMouse(SDL_MOUSEBUTTONUP, windowId, 752, 376, 0, 2);
    tap(windowId, 100, 100);
    pushMouse(SDL_MOUSEBUTTONDOWN, windowId, 100, 100, 0, 2);
    pushMouse(SDL_MOUSEBUTTONUP, windowId, 100, 100, 0, 2);
  };
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(game.buttonPresses.size(), 1u);
  EXPECT_EQ(game.backgroundPresses.size(), 2u);
}

TEST_F(WindowTest, AStillStageIsNotRedrawn) {
  opts.maxFrames = 20;
  pressAt200ms = [] {};
  ASSERT_EQ(run(), 0);
  // Only the first frame is drawn; later turns find nothing changed.
  EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(WindowTest, AFadeIsDrawnInEveryTurnThatRanADisplayFrame) {
  opts.maxFrames = 60;
  // The test counts turns and never looks at pixels, so reading them back is left out.
  opts.captureFrames = false;
  pressAt200ms = [] {};
  game.fade = true;
  std::uint64_t lastFrame = 0;
  std::vector<std::uint64_t> undrawn;
  ASSERT_EQ(run([&](const WindowTurn& t) {
    // A turn may pass without a new display frame, and such a turn need not draw. Only a turn
    // whose frame number went up without compositing is a miss; the first turn is left out.
    if (t.frame > lastFrame && t.turn > 0 && !t.composited) undrawn.push_back(t.frame);
    lastFrame = t.frame;
  }), 0);
  report("fade");
  EXPECT_TRUE(undrawn.empty()) << undrawn.size() << " display frames not drawn";
  // Guards against an empty success: if no display frame ever ran, the list of misses would be
  // empty too.
  EXPECT_GE(drawn.size(), 50u);
}

void WindowTest::resizeRedrawsAtTheNewSize() {
  opts.maxFrames = 60;
  bool resized = false, tapped = false;
  std::optional<std::pair<int, int>> firstSize;
  std::optional<WindowTurn> afterResize;
  pressAt200ms = [this] { SDL_SetWindowSize(SDL_GetWindowFromID(windowId), 1200, 500); };
  ASSERT_EQ(run([&](const WindowTurn& t) {
    if (t.composited && !firstSize) firstSize = std::pair{t.width, t.height};
    if (!resized && t.composited && t.width == 1200 && t.height == 500) {
      resized = true;
      afterResize = t;
    }
    if (resized && !tapped) {
      tapped = true;
      tap(windowId, 900, 250);  // design (600, 240): just above the button at the new stretch
      tap(windowId, 900, 313);  // design (600, 300.48): the button
    }
  }), 0);
  report("resize");
  ASSERT_TRUE(firstSize.has_value());
  EXPECT_EQ(*firstSize, (std::pair{1000, 600}));

  ASSERT_TRUE(afterResize.has_value()) << "no frame drawn at 1200x500";
  ASSERT_FALSE(afterResize->shown.empty());
  EXPECT_EQ(colourAt(*afterResize, {600, 300}), kButton & 0xffffff);
  EXPECT_EQ(colourAt(*afterResize, {660, 300}), kBackground & 0xffffff);
  EXPECT_EQ(colourAt(*afterResize, {600, 355}), kBackground & 0xffffff);
  ASSERT_EQ(game.buttonPresses.size(), 1u);
  EXPECT_NEAR(game.buttonPresses[0].x, 600, 1e-9);
  EXPECT_NEAR(game.buttonPresses[0].y, 313 * 480.0 / 500, 1e-9);
  ASSERT_EQ(game.backgroundPresses.size(), 1u);
  EXPECT_NEAR(game.backgroundPresses[0].y, 240, 1e-9);
}

TEST_F(WindowTest, AResizeRedrawsAtTheNewSizeAndRemapsInput) { resizeRedrawsAtTheNewSize(); }

// As on a high-density screen: drawn into a texture of the drawable's size, input still in window points.
TEST_F(WindowTest, ThroughATextureAResizeRedrawsAtTheNewSizeAndRemapsInput) {
  opts.throughTexture = true;
  resizeRedrawsAtTheNewSize();
}

// Fullscreen on a display with no window manager (as Xvfb): the window really takes the screen's size, and
// frames are drawn at that size.
TEST_F(WindowTest, FullscreenDrawsAtTheScreensRealSize) {
  opts.fullscreen = true;
  pressAt200ms = [] {};
  SDL_Rect screen{};
  std::string geometry;
  int asked = -1;
  // Asked again each display frame after the first drawn one until the server agrees, for up to 20 s: on a busy
  // machine it may map the window long after that frame, and a still stage draws no more frames.
  opts.script = [&](WindowControl& window) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until && window.runFrames(1)) {
      if (drawn.empty()) continue;
      SDL_GetDisplayBounds(0, &screen);
      if (geometry == std::to_string(screen.w) + "x" + std::to_string(screen.h)) break;
      // The X server's own word on the window's size, not SDL's.
      if (FILE* p = popen("xwininfo -name Keyhole 2>/dev/null", "r")) {
        char line[256];
        int w = 0, h = 0;
        while (std::fgets(line, sizeof line, p)) {
          std::sscanf(line, " Width: %d", &w);
          std::sscanf(line, " Height: %d", &h);
        }
        asked = pclose(p);
        geometry = std::to_string(w) + "x" + std::to_string(h);
      }
    }
    return 0;
  };
  ASSERT_EQ(run(), 0);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front().width, screen.w);
  EXPECT_EQ(drawn.front().height, screen.h);
  EXPECT_EQ(colourAt(drawn.front(), {600, 300}), kButton & 0xffffff);
  ASSERT_FALSE(WIFEXITED(asked) && WEXITSTATUS(asked) == 127)
      << "xwininfo is not installed: it is in x11-utils, which ./dev installs";
  EXPECT_EQ(geometry, std::to_string(screen.w) + "x" + std::to_string(screen.h))
      << "the X server's size of the window named Keyhole (xwininfo)";
}

TEST(WindowNoDisplay, SaysHowToPlayAndFails) {
  std::optional<std::string> display;
  // Copied into a string because the pointer from getenv may not survive the unsetenv below. The
  // value is put back afterwards for tests that run later in this process.
  if (const char* d = std::getenv("DISPLAY")) display = d;
  unsetenv("DISPLAY");
  // Names the driver outright, so SDL cannot fall back on another one that works without an X
  // display.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ::testing::internal::CaptureStderr();
  int rc = runWindow({}, [](Stage&) { return nullptr; });
  std::string err = ::testing::internal::GetCapturedStderr();
  unsetenv("SDL_VIDEODRIVER");
  if (display) setenv("DISPLAY", display->c_str(), 1);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(err, "keyhole: no display found; to play on this machine run: xvfb-run ./dev run\n");
}

TEST(WindowPlatform, OnlyWebAddressesGoToTheBrowser) {
  struct Case {
    const char* url;
    bool web;
  } cases[] = {
      {"https://example.com/games", true}, {"http://example.com", true},   {"HTTPS://example.com", true},
      {"https://", false},                 {"file:///etc/passwd", false},  {"javascript:alert(1)", false},
      {"ftp://example.com", false},        {"", false},                    {"https://a.com/x y", false},
      {"https://a.com/\n--x", false},      {" https://a.com", false},
  };
  // A web scheme alone is not enough: its case does not matter, but something must follow it, and
  // a space or line break anywhere, even in front, refuses the address.
  for (auto& c : cases) EXPECT_EQ(isWebAddress(c.url), c.web) << c.url;

  std::vector<std::string> log;
  SdlPlatform p("/tmp/x", [&](const std::string& l) { log.push_back(l); });
  p.openUrl("file:///etc/passwd");
  // Exactly one log line, the refusal, which is how the test sees that the address was turned
  // down.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("refused"), std::string::npos);
  EXPECT_EQ(p.dataDir(), "/tmp/x");
  EXPECT_EQ(p.idleThreshold(), SdlPlatform::kDefaultIdleMs);
  EXPECT_FALSE(p.exitRequested());
  p.exit();
  EXPECT_TRUE(p.exitRequested());
  // The day of the month depends on when the test runs, so only its range can be checked.
  EXPECT_GE(p.today(), 1);
  EXPECT_LE(p.today(), 31);
}

}  // namespace
}  // namespace kh

namespace kh {
namespace {

TEST(WindowPlatform, LocalFilesGoToTheOpenerAsWholeFileAddresses) {
  EXPECT_EQ(fileAddress("/games/level-1.mp4"), "file:///games/level-1.mp4");
  // Slashes stay as separators, while the space, the ampersand and the semicolon become %20, %26
  // and %3B, so the opener receives one whole address.
  EXPECT_EQ(fileAddress("/my games/a&b;rm -rf.mp4"), "file:///my%20games/a%26b%3Brm%20-rf.mp4");
  std::vector<std::string> log;
  SdlPlatform p("/tmp/x", [&](const std::string& l) { log.push_back(l); });
  EXPECT_FALSE(p.canOpenFile("/no/such/video.mp4"));
  EXPECT_FALSE(p.canOpenFile(""));
  EXPECT_FALSE(p.openFile("/no/such/video.mp4")) << "a missing video is not reported as opened";
  // Three calls but one line: the two canOpenFile questions log nothing, only the failed openFile
  // does.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace kh

namespace kh {
namespace {

// The last line of JSON in a program's output, without the events (the window's sound and browser keep none).
nlohmann::json lastState(const std::string& out) {
  nlohmann::json last;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // The false argument makes a bad line come back as discarded and not throw, so ordinary text
    // between the JSON lines is skipped.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) last = j;
  }
  // Erasing by key throws on anything but an object, and with no JSON in the output `last` is
  // still null. Callers therefore check is_object before comparing.
  if (last.is_object()) last.erase("events");
  return last;
}

// A session played in the window from a script (taps, a drag, lifecycle, a dialog's answer) and recorded: the
// recording replayed headless reaches the same state at the same clock time.
TEST(WindowRecording, ReplayedHeadlessReachesTheSameState) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY";
  namespace fs = std::filesystem;
  // The process id keeps runs at the same time apart, and clearing the folder first removes
  // anything left under a reused id.
  fs::path dir = fs::temp_directory_path() / ("keyhole-window-record-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before the program reads it. The closing dump prints the state that lastState picks up.
  std::ofstream(dir / "play.khs") << "wait 3300\ntap play_btnm\nwait 50\ntap S1\nrate later\nframes 2\nwait 300\n"
                                     "tap play_btn\nwait 700\ntap next_btn\nwait 800\n"
                                     "tap obj_mc2\nwait 1300\napp deactivate\nwait 100\napp activate\n"
                                     "tap pMc14\nwait 100\ntap obj_mc6\nwait 900\n"
                                     "drag ref1 200,265\nwait 300\ndump\n";
  std::string bin = std::string("SDL_AUDIODRIVER=dummy '") + KEYHOLE_BINARY + "'";
  // Both runs get the same day, 15, so the date cannot make them differ, and separate data
  // folders, so the replay does not start from what the window session saved.
  auto [rc, windowOut] = runCommand(bin + " --window 1000x600 --offline --today 15 --data '" +
                                    (dir / "window").string() + "' --script '" + (dir / "play.khs").string() +
                                    "' --record '" + (dir / "rec.khs").string() + "' 2>/dev/null");
  ASSERT_EQ(rc, 0) << windowOut;
  std::ifstream rec(dir / "rec.khs");
  std::string recording((std::istreambuf_iterator<char>(rec)), std::istreambuf_iterator<char>());
  // The script's drag has no line of its own in the recording: it shows up as press, move and
  // release.
  for (const char* kind : {"tap ", "press ", "move ", "release ", "app deactivate", "app activate", "rate later"})
    EXPECT_NE(recording.find(kind), std::string::npos) << kind << " not recorded:\n" << recording;
  EXPECT_EQ(recording.find("dump"), std::string::npos) << "only what reached the game is recorded";

  // The recording leaves out dump, so one is appended; without it the replay would print no final
  // state to compare.
  std::ofstream(dir / "rec.khs", std::ios::app) << "dump\n";
  auto [hrc, headlessOut] = runCommand(bin + " --headless --today 15 --data '" + (dir / "headless").string() +
                                       "' --script '" + (dir / "rec.khs").string() + "' 2>/dev/null");
  ASSERT_EQ(hrc, 0) << headlessOut;
  nlohmann::json inWindow = lastState(windowOut), replayed = lastState(headlessOut);
  ASSERT_TRUE(inWindow.is_object()) << windowOut;
  // Equal states alone could mean that both sessions got stuck at the same early point, so the
  // scene reached is checked too.
  EXPECT_EQ(inWindow["level"]["label"], "s14") << "the session reached the table";
  EXPECT_EQ(replayed, inWindow);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kh
