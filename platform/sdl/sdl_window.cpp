// The windowed game's loop (see sdl_window.h): SDL2 events in, real time onto the runtime's clock, the
// renderer's pixels composited into the window's own surface.
// Cannot: run without a display; it reports that and returns. Depends on SDL2, render/renderer.h, runtime/.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/sdl/frame_stats.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_sound.h"
#include "render/renderer.h"

namespace kh {
namespace {

using SteadyClock = std::chrono::steady_clock;

double msBetween(SteadyClock::time_point a, SteadyClock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// A gap longer than this (a breakpoint, a stalled machine) moves the clock by this much only.
constexpr Millis kMaxStepMs = 250;

class Window : public WindowControl {
 public:
  explicit Window(const WindowOptions& opts) : opts_(opts), started_(SteadyClock::now()) {}
  ~Window() override;
  enum class Opened { Yes, NoDisplay, Failed };
  Opened open();
  int run(const std::function<std::shared_ptr<void>(Stage&)>& build);

  // WindowControl: what a script drives.
  Stage& stage() override { return *stage_; }
  bool runFor(double ms) override;
  bool runFrames(int frames) override;
  void pointer(Pointer what, Point design) override;
  void backKey() override;
  void lifecycle(Lifecycle ev) override;
  bool closing() const override { return quit_ || (platform_ && platform_->exitRequested()); }

 private:
  // One turn of the loop: input, time, drawing. The plain loop and a script's waits both run these.
  void turn();
  // Gives the real time since the last call to the stage's clock (at most kMaxStepMs at once).
  void advanceClock();
  // Sleeps until the stage next has work, an event arrives, or `capMs` passed.
  void sleepUntilWork(double capMs);
  void pollEvents();
  void handle(const SDL_Event& e);
  void handleWindowEvent(const SDL_WindowEvent& w);
  Point fromWindow(double x, double y) const;
  static bool fromTrackpad(SDL_TouchID device);
  void noteInput();
  void setActive(bool active);
  void deliver(WindowInput::Kind kind, Point p = {}, Lifecycle ev = Lifecycle::Activate);
  // Points the renderer at the window's surface (again after a resize); false when there is none.
  bool attachSurface();
  void updateCursor();
  // Draws the stage if it changed and shows it; returns whether a new frame was composited.
  bool draw(WindowTurn& turn, double& excludedMs);
  bool presentTexture(WindowTurn& turn, bool composited, bool exposed, double& excludedMs);
  // Milliseconds of real time until the stage next has work: a display frame or a timer.
  int msUntilWork() const;

  WindowOptions opts_;
  SteadyClock::time_point started_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window's, owned by SDL
  bool direct_ = false;             // the renderer composites into surface_ itself
  // On a high-density screen the window's own surface has fewer pixels than the screen shows: frames then go
  // through a texture of the drawable's full size instead.
  SDL_Renderer* output_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  bool sdlStarted_ = false;
  int winW_ = 1, winH_ = 1;  // window size in screen points (mouse coordinates)
  int surfW_ = 0, surfH_ = 0;
  bool forceRender_ = true;
  bool needPresent_ = false;
  std::vector<SDL_Rect> presentRects_;

  std::unique_ptr<Stage> stage_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<SdlSound> sound_;
  std::unique_ptr<SdlPlatform> platform_;
  LogFn log_;
  FrameStats stats_;

  bool quit_ = false;
  bool handShown_ = false;
  bool active_ = true;
  bool idle_ = false;
  Uint64 lastInputTicks_ = 0;
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  bool heldBack_ = false;  // the press held down is the second of a double click that changed the page
  SDL_FingerID finger_ = 0;

  std::uint64_t turns_ = 0;
  SteadyClock::time_point last_;
  double debt_ = 0;  // real milliseconds not yet given to the clock
};

Window::~Window() {
  stage_.reset();
  sound_.reset();
  platform_.reset();
  renderer_.reset();
  if (texture_) SDL_DestroyTexture(texture_);
  if (output_) SDL_DestroyRenderer(output_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (hand_) SDL_FreeCursor(hand_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

Window::Opened Window::open() {
  log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  // One pointer: touches do not also arrive as mouse events, nor the mouse as touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Frames are composited on the CPU, so they go to the window's own framebuffer; a GPU texture in between
  // would only hold every frame twice more (the environment variable of the same name still decides).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Opened::NoDisplay;
  sdlStarted_ = true;

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int w = std::max(1, opts_.width), h = std::max(1, opts_.height);
  SDL_Rect screen;
  if (opts_.fullscreen && SDL_GetDisplayBounds(0, &screen) == 0) {
    // Made at the screen's size and place: without a window manager to grow it, a fullscreen window keeps the
    // size it was made at.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    x = screen.x, y = screen.y, w = screen.w, h = screen.h;
  }
  window_ = SDL_CreateWindow("Keyhole", x, y, w, h, flags);
  if (!window_) {
    log_(std::string("keyhole: cannot open a window: ") + SDL_GetError());
    return Opened::Failed;
  }
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);

  SDL_GetWindowSize(window_, &winW_, &winH_);
  renderer_ = std::make_unique<Renderer>(1, 1);
  renderer_->setLog(log_);
  renderer_->setWorker(true);
  if (opts_.rasterBudgetScreens > 0) renderer_->setRasterBudget(opts_.rasterBudgetScreens, kRasterBudgetFloor);
  return attachSurface() ? Opened::Yes : Opened::Failed;
}

bool Window::attachSurface() {
  SDL_GetWindowSize(window_, &winW_, &winH_);
  int pw = winW_, ph = winH_;
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  if (!output_ && (opts_.throughTexture || pw > winW_ || ph > winH_)) {
    output_ = SDL_CreateRenderer(window_, -1, 0);
    if (!output_) log_(std::string("window: no renderer for the screen's own pixels: ") + SDL_GetError());
  }
  if (output_) {
    // Input stays in window points (fromWindow); frames are drawn at the drawable's pixels.
    if (SDL_GetRendererOutputSize(output_, &pw, &ph) != 0) SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    pw = std::max(1, pw), ph = std::max(1, ph);
    if (texture_ && pw == surfW_ && ph == surfH_) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(output_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
    if (!texture_) {
      log_(std::string("window: no texture to draw on: ") + SDL_GetError());
      return false;
    }
    surfW_ = pw;
    surfH_ = ph;
    direct_ = false;
    renderer_->resize(pw, ph);
    forceRender_ = true;
    return true;
  }
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_) {
    log_(std::string("window: no surface to draw on: ") + SDL_GetError());
    return false;
  }
  int w = std::max(1, surface_->w), h = std::max(1, surface_->h);
  Uint32 format = surface_->format->format;
  // cairo's ARGB32 is the window's 32-bit xRGB byte for byte; any other surface gets a converted copy.
  direct_ = (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(surface_);
  if (w == surfW_ && h == surfH_ && direct_ && renderer_->pixels() == surface_->pixels) return true;
  surfW_ = w;
  surfH_ = h;
  if (direct_)
    renderer_->setTarget(static_cast<std::uint32_t*>(surface_->pixels), w, h, surface_->pitch);
  else
    renderer_->resize(w, h);
  forceRender_ = true;
  return true;
}

bool Window::fromTrackpad(SDL_TouchID device) {
  // A trackpad's fingers also move the mouse; only a touch screen is a pointer of its own.
  SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
  return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

Point Window::fromWindow(double x, double y) const {
  return {x * kDesignWidth / std::max(1, winW_), y * kDesignHeight / std::max(1, winH_)};
}

void Window::deliver(WindowInput::Kind kind, Point p, Lifecycle ev) {
  switch (kind) {
    case WindowInput::Kind::Press: stage_->pointerDown(p); break;
    case WindowInput::Kind::Move: stage_->pointerMove(p); break;
    case WindowInput::Kind::Release: stage_->pointerUp(p); break;
    case WindowInput::Kind::Back: stage_->keyDown(Key::Back); break;
    case WindowInput::Kind::Lifecycle: stage_->lifecycle(ev); break;
  }
  if (opts_.onInput) opts_.onInput({kind, p, ev, stage_->now()});
}

void Window::noteInput() {
  lastInputTicks_ = SDL_GetTicks64();
  if (idle_) {
    idle_ = false;
    deliver(WindowInput::Kind::Lifecycle, {}, Lifecycle::Present);
  }
}

void Window::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  deliver(WindowInput::Kind::Lifecycle, {}, active ? Lifecycle::Activate : Lifecycle::Deactivate);
}

void Window::handleWindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // a monitor of another pixel density
      attachSurface();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      needPresent_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      setActive(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      setActive(true);
      break;
    default:
      break;
  }
}

void Window::handle(const SDL_Event& e) {
  using K = WindowInput::Kind;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(e.window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      setActive(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setActive(true);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      noteInput();
      if (!fingerDown_) deliver(K::Move, fromWindow(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      noteInput();
      if (fingerDown_ || mouseDown_) break;
      mouseDown_ = true;
      heldBack_ = e.button.clicks >= 2 && stage_->continuesTurnedGesture(fromWindow(e.button.x, e.button.y));
      if (!heldBack_) deliver(K::Press, fromWindow(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      noteInput();
      if (!mouseDown_) break;
      mouseDown_ = false;
      if (!std::exchange(heldBack_, false)) deliver(K::Release, fromWindow(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
      noteInput();
      if (fingerDown_ || mouseDown_ || fromTrackpad(e.tfinger.touchId)) break;
      fingerDown_ = true;
      finger_ = e.tfinger.fingerId;
      // A touch has no click count: any quick second tap on the spot that changed the page is held back.
      heldBack_ = stage_->continuesTurnedGesture({e.tfinger.x * kDesignWidth, e.tfinger.y * kDesignHeight});
      if (!heldBack_) deliver(K::Press, {e.tfinger.x * kDesignWidth, e.tfinger.y * kDesignHeight});
      break;
    case SDL_FINGERMOTION:
      noteInput();
      if (fingerDown_ && !heldBack_ && e.tfinger.fingerId == finger_)
        deliver(K::Move, {e.tfinger.x * kDesignWidth, e.tfinger.y * kDesignHeight});
      break;
    case SDL_FINGERUP:
      noteInput();
      if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
      fingerDown_ = false;
      if (!std::exchange(heldBack_, false)) deliver(K::Release, {e.tfinger.x * kDesignWidth, e.tfinger.y * kDesignHeight});
      break;
    case SDL_MOUSEWHEEL:
      noteInput();
      break;
    case SDL_KEYDOWN:
      noteInput();
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) deliver(K::Back);
      break;
    default:
      break;
  }
}

void Window::updateCursor() {
  bool hand = stage_->wantsHandCursor();
  if (hand == handShown_) return;
  handShown_ = hand;
  if (SDL_Cursor* c = hand ? hand_ : arrow_) SDL_SetCursor(c);
}

bool Window::draw(WindowTurn& turn, double& excludedMs) {
  bool composited = renderer_->render(*stage_, forceRender_);
  forceRender_ = false;
  if (!composited && !needPresent_) return false;
  bool exposed = std::exchange(needPresent_, false);
  if (output_) return presentTexture(turn, composited, exposed, excludedMs);
  if (!surface_) return composited;
  // Only the rectangles the frame changed go to the screen, unless the window needs all of it again.
  presentRects_.clear();
  if (composited)
    for (const PixelBox& b : renderer_->damage()) presentRects_.push_back(SDL_Rect{b.x, b.y, b.w, b.h});
  if (composited && !direct_) {
    int bpp = surface_->format->BytesPerPixel;
    for (const SDL_Rect& r : presentRects_)
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888,
                        reinterpret_cast<const std::uint8_t*>(renderer_->pixels()) +
                            std::ptrdiff_t(r.y) * renderer_->stride() + std::ptrdiff_t(r.x) * 4,
                        renderer_->stride(), surface_->format->format,
                        static_cast<std::uint8_t*>(surface_->pixels) + std::ptrdiff_t(r.y) * surface_->pitch +
                            std::ptrdiff_t(r.x) * bpp,
                        surface_->pitch);
  }
  if (composited && opts_.captureFrames) {
    auto start = SteadyClock::now();
    int w = surface_->w, h = surface_->h;
    turn.shown.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_ConvertPixels(w, h, surface_->format->format, surface_->pixels, surface_->pitch,
                          SDL_PIXELFORMAT_ARGB8888, turn.shown.data(), w * 4) != 0)
      turn.shown.clear();
    excludedMs += msBetween(start, SteadyClock::now());
  }
  auto start = SteadyClock::now();
  int presented = exposed || presentRects_.empty()
                      ? SDL_UpdateWindowSurface(window_)
                      : SDL_UpdateWindowSurfaceRects(window_, presentRects_.data(), int(presentRects_.size()));
  if (presented != 0) {
    // The surface went with a resize not yet seen: draw again on the new one.
    if (attachSurface()) forceRender_ = true;
  }
  turn.presentMs = msBetween(start, SteadyClock::now());
  return composited;
}

bool Window::presentTexture(WindowTurn& turn, bool composited, bool exposed, double& excludedMs) {
  if (!texture_) return composited;
  if (composited) {
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(renderer_->pixels());
    for (const PixelBox& b : renderer_->damage()) {
      SDL_Rect r{b.x, b.y, b.w, b.h};
      SDL_UpdateTexture(texture_, &r, pixels + std::ptrdiff_t(b.y) * renderer_->stride() + std::ptrdiff_t(b.x) * 4,
                        renderer_->stride());
    }
  }
  if (composited && opts_.captureFrames) {
    auto start = SteadyClock::now();
    int w = renderer_->width(), h = renderer_->height();
    turn.shown.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
      std::memcpy(turn.shown.data() + std::size_t(y) * std::size_t(w),
                  reinterpret_cast<const std::uint8_t*>(renderer_->pixels()) + std::ptrdiff_t(y) * renderer_->stride(),
                  std::size_t(w) * 4);
    excludedMs += msBetween(start, SteadyClock::now());
  }
  (void)exposed;
  auto start = SteadyClock::now();
  // The whole texture goes to the screen each time: the screen's buffers are swapped, not kept.
  SDL_RenderCopy(output_, texture_, nullptr, nullptr);
  SDL_RenderPresent(output_);
  turn.presentMs = msBetween(start, SteadyClock::now());
  return composited;
}

int Window::msUntilWork() const {
  Millis due = stage_->nextFrameTime();
  if (auto t = stage_->clock().nextDue()) due = std::min(due, *t);
  double wait = static_cast<double>(due - stage_->now()) - debt_ - msBetween(last_, SteadyClock::now());
  return static_cast<int>(std::clamp(std::ceil(wait), 0.0, static_cast<double>(kMaxStepMs)));
}

void Window::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void Window::advanceClock() {
  auto now = SteadyClock::now();
  debt_ += msBetween(last_, now);
  last_ = now;
  auto step = static_cast<Millis>(std::floor(debt_));
  if (step > kMaxStepMs) step = kMaxStepMs, debt_ = static_cast<double>(step);
  debt_ -= static_cast<double>(step);
  stage_->advance(step);
}

void Window::turn() {
  WindowTurn t;
  t.turn = turns_++;
  auto start = SteadyClock::now();
  double excluded = 0;

  pollEvents();

  advanceClock();

  int threshold = platform_->idleThreshold();
  if (!idle_ && threshold > 0 && SDL_GetTicks64() - lastInputTicks_ >= static_cast<Uint64>(threshold)) {
    idle_ = true;
    deliver(WindowInput::Kind::Lifecycle, {}, Lifecycle::Idle);
  }
  updateCursor();
  t.composited = draw(t, excluded);

  t.frame = stage_->frameCount();
  t.width = surfW_;
  t.height = surfH_;
  t.windowId = SDL_GetWindowID(window_);
  auto end = SteadyClock::now();
  t.workMs = msBetween(start, end) - excluded;
  t.gameMs = t.workMs - t.presentMs;
  if (t.composited) {
    if (stats_.frames() == 0) stats_.firstFrameAt(msBetween(started_, end));
    stats_.frame(t.gameMs, t.presentMs);
  }
  if (opts_.onTurn) opts_.onTurn(t);

  if (platform_->exitRequested()) quit_ = true;
  if (opts_.maxFrames > 0 && stage_->frameCount() >= static_cast<std::uint64_t>(opts_.maxFrames)) quit_ = true;
}

void Window::sleepUntilWork(double capMs) {
  int ms = std::min(msUntilWork(), static_cast<int>(std::ceil(std::max(0.0, capMs))));
  SDL_WaitEventTimeout(nullptr, ms);
}

bool Window::runFor(double ms) {
  auto end = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                      std::chrono::duration<double, std::milli>(ms));
  while (!quit_ && ms > 0) {
    turn();
    double left = msBetween(SteadyClock::now(), end);
    if (left <= 0 || quit_) break;
    sleepUntilWork(left);
  }
  // The clock catches up with the real time the last turn's work took, so the next command finds the game
  // as far on as the wait said.
  if (!quit_ && ms > 0) advanceClock();
  return !quit_;
}

bool Window::runFrames(int frames) {
  std::uint64_t target = stage_->frameCount() + static_cast<std::uint64_t>(std::max(0, frames));
  while (!quit_ && stage_->frameCount() < target) {
    turn();
    if (!quit_ && stage_->frameCount() < target) sleepUntilWork(kMaxStepMs);
  }
  return !quit_;
}

void Window::pointer(Pointer what, Point design) {
  // Window points, as the mouse reports them.
  int x = static_cast<int>(std::lround(design.x * winW_ / kDesignWidth));
  int y = static_cast<int>(std::lround(design.y * winH_ / kDesignHeight));
  SDL_Event e{};
  if (what == Pointer::Move) {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window_);
    e.motion.state = mouseDown_ ? SDL_BUTTON_LMASK : 0;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.type = what == Pointer::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = what == Pointer::Down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
  pollEvents();
}

void Window::backKey() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window_);
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_ESCAPE;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&e);
  pollEvents();
}

void Window::lifecycle(Lifecycle ev) {
  // SDL has no events for idle and present, so a script's lifecycle goes to the stage as the window's own does.
  if (ev == Lifecycle::Activate || ev == Lifecycle::Deactivate) active_ = ev == Lifecycle::Activate;
  if (ev == Lifecycle::Idle || ev == Lifecycle::Present) idle_ = ev == Lifecycle::Idle;
  deliver(WindowInput::Kind::Lifecycle, {}, ev);
}

int Window::run(const std::function<std::shared_ptr<void>(Stage&)>& build) {
  stage_ = std::make_unique<Stage>();
  stage_->setLogSink(log_);
  sound_ = std::make_unique<SdlSound>(log_);
  std::string dir = opts_.dataDir;
  if (dir.empty()) {
    if (char* pref = SDL_GetPrefPath("Keyhole", "keyhole")) {
      dir = pref;
      SDL_free(pref);
      while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    } else {
      log_(std::string("window: no per-user data folder: ") + SDL_GetError());
      dir = ".";
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) log_("window: cannot make the data folder " + dir + ": " + ec.message());
  platform_ = std::make_unique<SdlPlatform>(dir, log_, opts_.today);
  stage_->setSound(sound_.get());
  stage_->setPlatform(platform_.get());
  // A level load makes its first frame's art on the renderer's worker while the loading cover keeps moving.
  stage_->setArtPreparer([this](std::vector<ArtPtr> art, std::function<void()> ready) {
    renderer_->prepare(std::move(art), std::move(ready));
  });
  std::shared_ptr<void> game = build ? build(*stage_) : nullptr;

  lastInputTicks_ = SDL_GetTicks64();
  last_ = SteadyClock::now();
  int rc = 0;
  if (opts_.script) {
    rc = opts_.script(*this);
  } else {
    while (!quit_) {
      turn();
      if (!quit_) sleepUntilWork(kMaxStepMs);
    }
  }
  game.reset();
  if (opts_.stats) {
    std::ostringstream out;
    stats_.print(out, peakResidentMb());
    std::fputs(out.str().c_str(), stdout);
    std::fflush(stdout);
  }
  return rc;
}

}  // namespace

int runWindow(const WindowOptions& opts, const std::function<std::shared_ptr<void>(Stage&)>& build) {
#if defined(__GLIBC__)
  // Rasters are large and come and go with the scenes: give each its own mapping, so letting one go returns its
  // memory at once instead of leaving it in the heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // librsvg draws filters on a pool of threads, one per core by default; two leave the display thread its core
  // while art is made ahead (the environment variable still decides when set).
  setenv("RAYON_NUM_THREADS", "2", 0);
  Window window(opts);
  switch (window.open()) {
    case Window::Opened::Yes:
      return window.run(build);
    case Window::Opened::NoDisplay:
      std::fprintf(stderr, "keyhole: no display found; to play on this machine run: xvfb-run ./dev run\n");
      return 1;
    case Window::Opened::Failed:
      break;
  }
  return 1;
}

}  // namespace kh
