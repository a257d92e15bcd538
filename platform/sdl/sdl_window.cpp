// The windowed game's loop (see sdl_window.h): SDL2 events in, real time onto the runtime's clock, the
// renderer's pixels out through one streaming texture the size of the window's drawable area.
// Cannot: run without a display; it reports that and returns. Depends on SDL2, render/renderer.h, runtime/.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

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

class Window {
 public:
  explicit Window(const WindowOptions& opts) : opts_(opts) {}
  ~Window();
  enum class Opened { Yes, NoDisplay, Failed };
  Opened open();
  int run(const std::function<std::shared_ptr<void>(Stage&)>& build);

 private:
  void handle(const SDL_Event& e);
  void handleWindowEvent(const SDL_WindowEvent& w);
  Point fromWindow(double x, double y) const;
  static bool fromTrackpad(SDL_TouchID device);
  void noteInput();
  void setActive(bool active);
  void resizeToDrawable();
  bool makeTexture();
  void updateCursor();
  // Draws the stage if it changed and shows it; returns whether a new frame was composited.
  bool draw(WindowTurn& turn, double& excludedMs);
  // Milliseconds of real time until the stage next has work: a display frame or a timer.
  int msUntilWork(SteadyClock::time_point last, double debt) const;

  WindowOptions opts_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  bool sdlStarted_ = false;
  int winW_ = 1, winH_ = 1;    // window size in screen points (mouse coordinates)
  int drawW_ = 1, drawH_ = 1;  // drawable size in pixels
  int texW_ = 0, texH_ = 0;
  bool forceRender_ = true;
  bool needPresent_ = false;

  std::unique_ptr<Stage> stage_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<SdlSound> sound_;
  std::unique_ptr<SdlPlatform> platform_;
  LogFn log_;

  bool quit_ = false;
  bool handShown_ = false;
  bool active_ = true;
  bool idle_ = false;
  Uint64 lastInputTicks_ = 0;
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

Window::~Window() {
  stage_.reset();
  sound_.reset();
  platform_.reset();
  renderer_.reset();
  if (arrow_) SDL_FreeCursor(arrow_);
  if (hand_) SDL_FreeCursor(hand_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

Window::Opened Window::open() {
  log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  // One pointer: touches do not also arrive as mouse events, nor the mouse as touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Opened::NoDisplay;
  sdlStarted_ = true;

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (opts_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Keyhole", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, opts_.width),
                             std::max(1, opts_.height), flags);
  if (!window_) {
    log_(std::string("keyhole: cannot open a window: ") + SDL_GetError());
    return Opened::Failed;
  }
  sdl_ = SDL_CreateRenderer(window_, -1, 0);
  if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl_) {
    log_(std::string("keyhole: cannot draw in the window: ") + SDL_GetError());
    return Opened::Failed;
  }
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);

  SDL_GetWindowSize(window_, &winW_, &winH_);
  SDL_GetRendererOutputSize(sdl_, &drawW_, &drawH_);
  renderer_ = std::make_unique<Renderer>(std::max(1, drawW_), std::max(1, drawH_));
  renderer_->setLog(log_);
  return makeTexture() ? Opened::Yes : Opened::Failed;
}

bool Window::makeTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texW_ = std::max(1, drawW_);
  texH_ = std::max(1, drawH_);
  texture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, texW_, texH_);
  if (!texture_) {
    log_(std::string("window: no texture: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  forceRender_ = true;
  return true;
}

void Window::resizeToDrawable() {
  SDL_GetWindowSize(window_, &winW_, &winH_);
  SDL_GetRendererOutputSize(sdl_, &drawW_, &drawH_);
  if (drawW_ < 1 || drawH_ < 1) return;  // minimised to nothing: keep the last frame's size
  if (drawW_ == texW_ && drawH_ == texH_) return;
  renderer_->resize(drawW_, drawH_);
  makeTexture();
}

bool Window::fromTrackpad(SDL_TouchID device) {
  // A trackpad's fingers also move the mouse; only a touch screen is a pointer of its own.
  SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
  return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

Point Window::fromWindow(double x, double y) const {
  return {x * kDesignWidth / std::max(1, winW_), y * kDesignHeight / std::max(1, winH_)};
}

void Window::noteInput() {
  lastInputTicks_ = SDL_GetTicks64();
  if (idle_) {
    idle_ = false;
    stage_->lifecycle(Lifecycle::Present);
  }
}

void Window::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  stage_->lifecycle(active ? Lifecycle::Activate : Lifecycle::Deactivate);
}

void Window::handleWindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // a monitor of another pixel density
      resizeToDrawable();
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
    case SDL_RENDER_TARGETS_RESET:
      forceRender_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      texture_ = nullptr;  // gone with the device
      makeTexture();
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      noteInput();
      if (!fingerDown_) stage_->pointerMove(fromWindow(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      noteInput();
      if (fingerDown_ || mouseDown_) break;
      mouseDown_ = true;
      stage_->pointerDown(fromWindow(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      noteInput();
      if (!mouseDown_) break;
      mouseDown_ = false;
      stage_->pointerUp(fromWindow(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
      noteInput();
      if (fingerDown_ || mouseDown_ || fromTrackpad(e.tfinger.touchId)) break;
      fingerDown_ = true;
      finger_ = e.tfinger.fingerId;
      stage_->pointerDown({e.tfinger.x * kDesignWidth, e.tfinger.y * kDesignHeight});
      break;
    case SDL_FINGERMOTION:
      noteInput();
      if (fingerDown_ && e.tfinger.fingerId == finger_)
        stage_->pointerMove({e.tfinger.x * kDesignWidth, e.tfinger.y * kDesignHeight});
      break;
    case SDL_FINGERUP:
      noteInput();
      if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
      fingerDown_ = false;
      stage_->pointerUp({e.tfinger.x * kDesignWidth, e.tfinger.y * kDesignHeight});
      break;
    case SDL_MOUSEWHEEL:
      noteInput();
      break;
    case SDL_KEYDOWN:
      noteInput();
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) stage_->keyDown(Key::Back);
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
  needPresent_ = false;
  if (composited && texture_) {
    int rw = renderer_->width(), rh = renderer_->height();
    if (rw == texW_ && rh == texH_) {
      SDL_Rect all{0, 0, texW_, texH_};
      SDL_UpdateTexture(texture_, &all, renderer_->pixels(), renderer_->stride());
    } else {
      forceRender_ = true;  // a resize is on its way; draw again at the new size
    }
  }
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  if (texture_) SDL_RenderCopy(sdl_, texture_, nullptr, nullptr);
  if (composited && opts_.captureFrames) {
    auto start = SteadyClock::now();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    turn.shown.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, turn.shown.data(), w * 4) != 0)
      turn.shown.clear();
    excludedMs += msBetween(start, SteadyClock::now());
  }
  SDL_RenderPresent(sdl_);
  return composited;
}

int Window::msUntilWork(SteadyClock::time_point last, double debt) const {
  Millis due = stage_->nextFrameTime();
  if (auto t = stage_->clock().nextDue()) due = std::min(due, *t);
  double wait = static_cast<double>(due - stage_->now()) - debt - msBetween(last, SteadyClock::now());
  return static_cast<int>(std::clamp(std::ceil(wait), 0.0, static_cast<double>(kMaxStepMs)));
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
  stage_->sound = sound_.get();
  stage_->platform = platform_.get();
  std::shared_ptr<void> game = build ? build(*stage_) : nullptr;

  lastInputTicks_ = SDL_GetTicks64();
  auto last = SteadyClock::now();
  double debt = 0;  // real milliseconds not yet given to the clock
  for (std::uint64_t n = 0; !quit_; ++n) {
    WindowTurn turn;
    turn.turn = n;
    auto start = SteadyClock::now();
    double excluded = 0;

    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);

    debt += msBetween(last, start);
    last = start;
    auto step = static_cast<Millis>(std::floor(debt));
    if (step > kMaxStepMs) step = kMaxStepMs, debt = static_cast<double>(step);
    debt -= static_cast<double>(step);
    stage_->advance(step);

    int threshold = platform_->idleThreshold();
    if (!idle_ && threshold > 0 && SDL_GetTicks64() - lastInputTicks_ >= static_cast<Uint64>(threshold)) {
      idle_ = true;
      stage_->lifecycle(Lifecycle::Idle);
    }
    updateCursor();
    turn.composited = draw(turn, excluded);

    turn.frame = stage_->frameCount();
    turn.width = texW_;
    turn.height = texH_;
    turn.windowId = SDL_GetWindowID(window_);
    turn.workMs = msBetween(start, SteadyClock::now()) - excluded;
    if (opts_.onTurn) opts_.onTurn(turn);

    if (platform_->exitRequested()) quit_ = true;
    if (opts_.maxFrames > 0 && stage_->frameCount() >= static_cast<std::uint64_t>(opts_.maxFrames)) quit_ = true;
    if (!quit_) SDL_WaitEventTimeout(nullptr, msUntilWork(last, debt));
  }
  game.reset();
  return 0;
}

}  // namespace

int runWindow(const WindowOptions& opts, const std::function<std::shared_ptr<void>(Stage&)>& build) {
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
