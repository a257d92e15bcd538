// Display-frame cost against one memcpy of the frame's pixels: a full-screen fade (at 800 x 480, and at 3840 x 2160
// on one and on four threads), a 64 x 64 button pulsing (against a memcpy of its own rectangle), and frames where
// nothing moved.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <cmath>
#include <vector>

#include "render/renderer.h"
#include "runtime/stage.h"

namespace kh {
namespace {

constexpr int kW = 800, kH = 480;
// Four bytes per pixel, so 800 * 480 * 4 = 1,536,000 bytes. The cast comes first so that the whole
// product is worked out in size_t.
constexpr std::size_t kFrameBytes = std::size_t(kW) * kH * 4;

const char* kRoomSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="480" viewBox="0 0 800 480">
<defs><linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#3d5a80"/><stop offset="1" stop-color="#293f5c"/></linearGradient>
<radialGradient id="lamp" cx="0.5" cy="0.3" r="0.6"><stop offset="0" stop-color="#fff3c4" stop-opacity="0.5"/>
<stop offset="1" stop-color="#fff3c4" stop-opacity="0"/></radialGradient></defs>
<rect width="800" height="480" fill="url(#wall)"/><rect y="360" width="800" height="120" fill="#6b4f3a"/>
<rect x="520" y="90" width="160" height="270" rx="8" fill="#8a5a3b"/><circle cx="660" cy="230" r="8" fill="#e8c170"/>
<rect x="90" y="80" width="200" height="150" rx="6" fill="#a9d6e5" stroke="#f4f1de" stroke-width="10"/>
<ellipse cx="400" cy="200" rx="380" ry="220" fill="url(#lamp)"/></svg>)svg";

// Builds a clip whose art is one filled form. The rect is in the clip's own coordinates, so
// callers place the result with setPos. Only RoundRect gets an outline colour; the other forms
// keep stroke 0 although the width is set for them too.
ClipPtr shape(Rect r, Color fill, ShapeArt::Form form, double radius = 0) {
  auto c = std::make_shared<Clip>("Shape");
  ShapeArt::Style st;
  st.form = form;
  st.fill = fill;
  st.radius = radius;
  st.stroke = form == ShapeArt::Form::RoundRect ? 0xff1b263b : 0;
  st.strokeWidth = 3;
  c->setArt(std::make_shared<ShapeArt>(r, st));
  return c;
}

// A room scene as the game draws one: an SVG background, a few items and a panel with text, then a black cover.
struct FadeScene {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "kh_bench_frame";
  Stage stage;
  Renderer renderer;
  Clip* cover = nullptr;
  Clip* button = nullptr;

  explicit FadeScene(int w = kW, int h = kH, int threads = 1) : renderer(w, h) {
    renderer.setThreads(threads);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "room.svg") << kRoomSvg;
    Clip* scene = stage.root().addChild(std::make_shared<Clip>("Scene"));
    scene->addChild(std::make_shared<Clip>("Picture"))
        ->setArt(std::make_shared<SvgArt>((dir / "room.svg").string(), Rect{0, 0, 800, 480}));
    scene->addChild(shape({0, 0, 60, 40}, 0xffe07a5f, ShapeArt::Form::Ellipse))->setPos(200, 380);
    scene->addChild(shape({0, 0, 50, 70}, 0xff81b29a, ShapeArt::Form::RoundRect, 10))->setPos(420, 300);
    scene->addChild(shape({0, 0, 90, 30}, 0xfff2cc8f, ShapeArt::Form::Rect))->setPos(300, 340);
    Clip* panel = scene->addChild(shape({0, 0, 180, 60}, 0xdd14213d, ShapeArt::Form::RoundRect, 14));
    panel->setPos(600, 400);
    TextArt::Style ts;
    ts.color = 0xffffffff;
    ts.align = TextArt::Align::Center;
    panel->addChild(std::make_shared<Clip>("Text"))
        ->setArt(std::make_shared<TextArt>(Rect{0, 0, 180, 60}, "Coins: 120", ts));
    // A button of 64 x 64 output pixels, as a hint button pulses.
    button = scene->addChild(shape({0, 0, 64 * 800.0 / w, 64 * 480.0 / h}, 0xffe07a5f, ShapeArt::Form::RoundRect, 8));
    button->setPos(std::round(100 * w / 800.0) * 800.0 / w, std::round(100 * h / 480.0) * 480.0 / h);
    cover = stage.root().addChild(shape({0, 0, 800, 480}, 0xff000000, ShapeArt::Form::Rect));
    cover->setAlpha(0.5);
    renderer.render(stage);
    // Held still long enough for art drawn off the pixel grid (a scene above the raster cap) to settle.
    stage.advance(200);
    stage.markDirty();
    renderer.render(stage);
  }
  ~FadeScene() { std::filesystem::remove_all(dir); }
};

// The median time of `copy`, in ns, over many runs.
template <class Copy>
double medianNs(Copy copy) {
  std::vector<double> runs;
  for (int i = 0; i < 301; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    copy();
    benchmark::ClobberMemory();
    runs.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
  }
  std::nth_element(runs.begin(), runs.begin() + 150, runs.end());
  return runs[150];
}

// One memcpy of a w x h frame on one thread, in ns: the baseline the frame budgets are measured against.
double memcpyNs(int w = kW, int h = kH) {
  static std::map<std::pair<int, int>, double> known;
  auto [it, fresh] = known.try_emplace({w, h}, 0.0);
  if (fresh) {
    std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    std::vector<char> a(bytes, 1), b(bytes);
    it->second = medianNs([&] { std::memcpy(b.data(), a.data(), bytes); });
  }
  return it->second;
}

// A memcpy of a w x h rectangle of a frame `frameW` pixels wide, row by row, in ns.
double rectMemcpyNs(int w, int h, int frameW) {
  std::size_t stride = std::size_t(frameW) * 4;
  std::vector<char> a(stride * std::size_t(h), 1), b(stride * std::size_t(h));
  return medianNs([&] {
    for (int y = 0; y < h; ++y) std::memcpy(b.data() + y * stride + 400, a.data() + y * stride + 400, std::size_t(w) * 4);
  });
}

template <class Body>
void timed(benchmark::State& state, Body body, double baselineNs = memcpyNs()) {
  auto t0 = std::chrono::steady_clock::now();
  std::int64_t n = 0;
  for (auto _ : state) {
    body();
    ++n;
  }
  double per = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / double(n);
  state.counters["x_memcpy"] = per / baselineNs;
}

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<char> a(kFrameBytes, 1), b(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kFrameBytes);
    // Lets the buffer's address escape, so that the clobber on the next line forces the copied
    // bytes to be really written.
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(kFrameBytes));
}
BENCHMARK(BM_FrameMemcpy);

void BM_FrameFullScreenFade(benchmark::State& state) {
  FadeScene s;
  int step = 0;
  timed(state, [&] {
    // Alpha climbs from 0.05 at step 0 to 0.95 at step 63, then drops back to 0.05 at step 64. Two
    // successive frames never share a value, so each one has a changed cover over the full screen.
    s.cover->setAlpha(0.05 + 0.9 * ((step++ % 64) / 63.0));
    s.stage.displayFrame();
    benchmark::DoNotOptimize(s.renderer.render(s.stage));
  });
}
BENCHMARK(BM_FrameFullScreenFade);

void BM_FrameNothingMoved(benchmark::State& state) {
  FadeScene s;
  // The body leaves the tree alone, and the constructor has already rendered this scene, so what
  // is timed is the cost of a frame without changes.
  timed(state, [&] {
    s.stage.displayFrame();
    benchmark::DoNotOptimize(s.renderer.render(s.stage));
  });
}
BENCHMARK(BM_FrameNothingMoved);

// Marked dirty, yet nothing drawn changed: the draw list is built and compared, and nothing is drawn.
void BM_FrameDirtyButStill(benchmark::State& state) {
  FadeScene s;
  timed(state, [&] {
    s.stage.displayFrame();
    s.stage.markDirty();
    benchmark::DoNotOptimize(s.renderer.render(s.stage));
  });
}
BENCHMARK(BM_FrameDirtyButStill);

// A full-screen fade at 3840 x 2160 on state.range(0) threads, against one memcpy of that frame on one thread.
void BM_FrameFullScreenFade4K(benchmark::State& state) {
  constexpr int w = 3840, h = 2160;
  FadeScene s(w, h, int(state.range(0)));
  int step = 0;
  timed(state, [&] {
    s.cover->setAlpha(0.05 + 0.9 * ((step++ % 64) / 63.0));
    s.stage.displayFrame();
    benchmark::DoNotOptimize(s.renderer.render(s.stage));
  }, memcpyNs(w, h));
}
BENCHMARK(BM_FrameFullScreenFade4K)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

// One 64 x 64 button pulsing (its opacity) over a 1920 x 1080 scene, the cover lifted, against a memcpy of the
// button's rectangle.
void BM_FrameButtonPulse(benchmark::State& state) {
  constexpr int w = 1920, h = 1080;
  FadeScene s(w, h, 1);
  s.cover->setVisible(false);
  s.renderer.render(s.stage);
  int step = 0;
  timed(state, [&] {
    s.button->setAlpha(0.5 + 0.5 * ((step++ % 16) / 15.0));
    s.stage.displayFrame();
    benchmark::DoNotOptimize(s.renderer.render(s.stage));
  }, rectMemcpyNs(64, 64, w));
}
BENCHMARK(BM_FrameButtonPulse)->UseRealTime();

}  // namespace
}  // namespace kh
