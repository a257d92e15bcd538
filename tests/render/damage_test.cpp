// Composing only what changed: each kind of change marks its old and new pixels and nothing else, and a frame
// drawn from what changed (on one thread or in bands on several) holds the same bytes as one drawn whole.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "render/blend.h"
#include "render/draw_list.h"
#include "render/raster_cache.h"
#include "render/renderer.h"
#include "runtime/stage.h"
#include "support/render_shapes.h"

namespace kh {
namespace {

// Round rectangles are outlined, so that their edges differ from their fill.
ClipPtr shape(Rect r, Color fill, ShapeArt::Form form = ShapeArt::Form::Rect) {
  return shapeClip(r, fill, form, form == ShapeArt::Form::RoundRect ? 0xff1b263b : 0);
}

// Which output pixels a set of rectangles holds.
struct Mask {
  int w, h;
  std::vector<char> in;
  Mask(int w_, int h_) : w(w_), h(h_), in(std::size_t(w_) * h_, 0) {}
  void add(const PixelBox& b) {
    PixelBox c = intersect(b, {0, 0, w, h});
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) in[std::size_t(y) * w + x] = 1;
  }
  // Pixels of this mask outside `other`.
  int outside(const Mask& other) const {
    int n = 0;
    for (std::size_t i = 0; i < in.size(); ++i) n += in[i] && !other.in[i];
    return n;
  }
};

// The pixels a clip covers at the design scale, rounded out.
PixelBox boxOf(const Clip& c) {
  Rect b = c.stageBounds();
  int l = int(std::floor(b.x)), t = int(std::floor(b.y));
  return {l, t, int(std::ceil(b.right())) - l, int(std::ceil(b.bottom())) - t};
}

TEST(Damage, EachChangeRedrawsItsOldAndNewRectanglesAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(Stage&, Clip*&)> change;
  };
  const Case cases[] = {
      {"moved", [](Stage&, Clip*& c) { c->setPos(500, 300); }},
      {"moved a little", [](Stage&, Clip*& c) { c->setX(c->x() + 7); }},
      {"turned", [](Stage&, Clip*& c) { c->setRotation(30); }},
      {"faded", [](Stage&, Clip*& c) { c->setAlpha(0.4); }},
      {"hidden", [](Stage&, Clip*& c) { c->setVisible(false); }},
      {"art changed", [](Stage&, Clip*& c) {
         std::const_pointer_cast<ShapeArt>(std::static_pointer_cast<const ShapeArt>(c->art()))->setFill(0xff00ff00);
         c->markDirty();
       }},
      {"removed", [](Stage&, Clip*& c) {
         c->removeFromParent();
         c = nullptr;
       }},
      {"added", [](Stage& s, Clip*& c) { c = s.root().addChild(shape({0, 0, 30, 20}, 0xffffffff)); c->setPos(650, 60); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Stage stage;
    Renderer r{800, 480};
    r.setThreads(1);
    stage.root().addChild(shape({0, 0, 800, 480}, 0xff203040));
    stage.root().addChild(shape({0, 0, 50, 50}, 0xffc0a000, ShapeArt::Form::Ellipse))->setPos(40, 400);
    Clip* c = stage.root().addChild(shape({-30, -20, 60, 40}, 0xffe07a5f, ShapeArt::Form::RoundRect));
    c->setPos(200, 150);
    ASSERT_TRUE(r.render(stage));
    ASSERT_EQ(r.damage().size(), 1u);
    EXPECT_EQ(r.damage()[0], (PixelBox{0, 0, 800, 480})) << "the first frame is drawn whole";

    bool added = std::string(k.what) == "added";
    PixelBox before = added ? PixelBox{} : boxOf(*c);
    k.change(stage, c);
    PixelBox after = c && c->visible() ? boxOf(*c) : PixelBox{};
    ASSERT_TRUE(r.render(stage));

    Mask damaged(800, 480), expected(800, 480), bound(800, 480);
    for (auto& d : r.damage()) damaged.add(d);
    expected.add(before);
    expected.add(after);
    // Filtered art (turned) reaches a pixel or two past its box.
    PixelBox reach = unite(before, after);
    bound.add({reach.x - 2, reach.y - 2, reach.w + 4, reach.h + 4});
    EXPECT_EQ(expected.outside(damaged), 0) << "an old or new pixel not redrawn";
    EXPECT_EQ(damaged.outside(bound), 0) << "redrawn beyond the old and new rectangles";
  }
}

TEST(Damage, AStillFrameDrawsNothingAndAFullScreenChangeIsDrawnWhole) {
  Stage stage;
  Renderer r{800, 480};
  stage.root().addChild(shape({0, 0, 100, 100}, 0xffff0000));
  Clip* cover = stage.root().addChild(shape({0, 0, 800, 480}, 0xff000000));
  cover->setAlpha(0.3);
  ASSERT_TRUE(r.render(stage));
  stage.markDirty();  // dirty, yet nothing drawn changed
  EXPECT_FALSE(r.render(stage));
  EXPECT_TRUE(r.damage().empty());
  EXPECT_FALSE(stage.dirty());
  cover->setAlpha(0.6);
  ASSERT_TRUE(r.render(stage));
  ASSERT_EQ(r.damage().size(), 1u);
  EXPECT_EQ(r.damage()[0], (PixelBox{0, 0, 800, 480}));
}

struct TempSvg {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kh_damage_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  TempSvg() { std::filesystem::create_directories(dir); }
  ~TempSvg() { std::filesystem::remove_all(dir); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

// One scene drawn three ways through the same changes: from what changed on one thread, whole on one thread
// (the reference), and from what changed in bands on four threads; and whole in bands too.
TEST(Damage, FramesDrawnFromWhatChangedEqualWholeFramesByteForByte) {
  TempSvg files;
  std::string room = files.write(
      "room.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='480'><defs><linearGradient id='g' x1='0' y1='0' "
      "x2='0' y2='1'><stop offset='0' stop-color='#3d5a80'/><stop offset='1' stop-color='#293f5c'/>"
      "</linearGradient></defs><rect width='800' height='480' fill='url(#g)'/>"
      "<circle cx='600' cy='200' r='90' fill='#e8c170' fill-opacity='0.7'/></svg>");
  std::string item = files.write(
      "item.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><circle cx='20' cy='20' r='18' "
      "fill='#81b29a' stroke='#1b263b' stroke-width='3'/></svg>");

  for (auto [w, h] : {std::pair{800, 480}, std::pair{1523, 917}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Stage stage;
    Clip& root = stage.root();
    root.addChild(std::make_shared<Clip>())->setArt(std::make_shared<SvgArt>(room, Rect{0, 0, 800, 480}));
    Clip* ball = root.addChild(std::make_shared<Clip>());
    ball->setArt(std::make_shared<SvgArt>(item, Rect{-20, -20, 40, 40}));
    ball->setPos(120.25, 330.5);
    Clip* card = root.addChild(shape({-40, -25, 80, 50}, 0xfff2cc8f, ShapeArt::Form::RoundRect));
    card->setPos(300, 200);
    Clip* bar = root.addChild(shape({0, 0, 90.5, 30.25}, 0xdd14213d));
    bar->setPos(410.3, 60.6);
    Clip* group = root.addChild(std::make_shared<Clip>());
    group->addChild(shape({0, 0, 120, 80}, 0xffffffff, ShapeArt::Form::Ellipse))->setPos(500, 300);
    group->addChild(shape({0, 0, 120, 80}, 0xff3d5a80))->setPos(560, 330);
    group->setAlpha(0.6);
    auto label = std::make_shared<Clip>("TextField");
    label->setArt(std::make_shared<TextArt>(Rect{20, 20, 200, 40}, "Coins: 120",
                                            TextArt::Style{.size = 20, .color = 0xffffffff}));
    Clip* text = root.addChild(label);
    // Large enough that what changes when it fades is drawn in bands, not whole.
    Clip* panel = root.addChild(shape({0, 0, 500, 210}, 0xcc14213d, ShapeArt::Form::RoundRect));
    panel->setPos(150.5, 240.25);
    // A button pulsing over the scene alone: drawn in one pass over the scene's pixels.
    Clip* pulse = root.addChild(shape({0, 0, 64, 64}, 0xffe07a5f, ShapeArt::Form::RoundRect));
    pulse->setPos(650, 60);
    Clip* cover = nullptr;
    Clip* extra = nullptr;

    const std::vector<std::function<void()>> steps = {
        [] {},
        [&] { pulse->setAlpha(0.7); },
        [&] { pulse->setAlpha(0.35); },
        [&] { card->setX(340); },
        [&] { card->setRotation(25); },
        [&] { card->setRotation(40); },
        [&] { stage.advance(200); stage.markDirty(); },  // the turned card settles on a raster of its own
        [&] { group->setAlpha(0.3); },
        [&] { group->setPos(-150, -90); },  // its layer lies over the pixels it covers: made again where it went
        [&] { panel->setAlpha(0.5); },
        [&] { panel->setAlpha(0.8); panel->setY(250); },
        [&] { ball->setScale(1.7); },
        [&] { ball->setAlpha(0.5); ball->setX(ball->x() + 33.3); },
        [&] { text->setText("Coins: 95"); },
        [&] { bar->setVisible(false); extra = root.addChild(shape({0, 0, 64, 64}, 0xff9a031e, ShapeArt::Form::Ellipse)); extra->setPos(700.5, 400.5); },
        [&] { root.setChildIndex(extra, 1); },
        [&] { std::const_pointer_cast<ShapeArt>(std::static_pointer_cast<const ShapeArt>(card->art()))->setFill(0xff00a0ff); card->markDirty(); },
        [&] { bar->setVisible(true); extra->removeFromParent(); },
        [&] { cover = root.addChild(shape({0, 0, 800, 480}, 0xff000000)); cover->setAlpha(0.5); },
        [&] { cover->setAlpha(1); },
        [&] { cover->setAlpha(0.2); group->setAlpha(1); },
        [&] { cover->removeFromParent(); },
        [&] { card->setPos(120, 330); card->setRotation(0); },
    };

    Renderer changed{w, h}, whole{w, h}, banded{w, h}, bandedWhole{w, h};
    changed.setThreads(1);
    whole.setThreads(1);
    banded.setThreads(4);
    bandedWhole.setThreads(4);
    auto same = [&](const Renderer& a, const Renderer& b) {
      for (int y = 0; y < h; ++y)
        if (std::memcmp(reinterpret_cast<const char*>(a.pixels()) + std::ptrdiff_t(y) * a.stride(),
                        reinterpret_cast<const char*>(b.pixels()) + std::ptrdiff_t(y) * b.stride(),
                        std::size_t(w) * 4) != 0)
          return y;
      return -1;
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      steps[i]();
      changed.render(stage, false);
      stage.markDirty();
      banded.render(stage, false);
      stage.markDirty();
      bandedWhole.render(stage, true);
      whole.render(stage, true);
      EXPECT_EQ(same(changed, whole), -1) << "first row that differs";
      EXPECT_EQ(same(banded, whole), -1) << "first row that differs";
      EXPECT_EQ(same(bandedWhole, whole), -1) << "first row that differs";
    }
  }
}

}  // namespace
}  // namespace kh

namespace kh {
namespace {

// A picture above the raster cap is made smaller and stretched: while it moves it is filtered from the smaller
// raster in each frame; when it appears or holds still, a frame copies its stretched form at whole pixels, which
// looks the same.
TEST(Stretched, ABigPictureIsCopiedFromItsStretchedFormUnlessItMovesAndLooksTheSame) {
  TempSvg files;
  std::string room = files.write(
      "big.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='480'><defs><linearGradient id='g' x1='0' y1='0' "
      "x2='1' y2='1'><stop offset='0' stop-color='#3d5a80'/><stop offset='1' stop-color='#e8c170'/>"
      "</linearGradient></defs><rect width='800' height='480' fill='url(#g)'/>"
      "<circle cx='400' cy='240' r='150' fill='#9a031e'/></svg>");
  constexpr int kW = 2560, kH = 1600;
  Stage stage;
  Clip* scene = stage.root().addChild(std::make_shared<Clip>());
  scene->setArt(std::make_shared<SvgArt>(room, Rect{0, 0, 800, 480}));

  RasterCache cache;
  cache.setScale(kW / kDesignWidth, kH / kDesignHeight);
  DrawListBuilder list;
  bool complete = false;
  auto frame = [&](std::uint64_t n) {
    list.build(stage.root(), kW, kH);
    list.resolve(cache, n, complete);
    EXPECT_TRUE(complete);
    return list.ops().at(0);
  };
  DrawOp first = frame(1);
  EXPECT_TRUE(first.stretched);
  ASSERT_TRUE(first.snapped) << "copied from its stretched form as it appears";
  EXPECT_GE(first.raster->box.w, kW);
  EXPECT_GE(first.raster->box.h, kH);
  // Opaque to its edges, as the picture is: it hides the whole output, so nothing beneath it is drawn.
  EXPECT_TRUE(first.raster->opaque);
  EXPECT_TRUE(first.covers);
  scene->setX(0.1);
  EXPECT_FALSE(frame(2).snapped) << "filtered while it moves";
  EXPECT_TRUE(frame(3).snapped) << "copied again once it holds still";

  Renderer r{kW, kH};
  r.setThreads(1);
  ASSERT_TRUE(r.render(stage));
  scene->setX(0.2);
  ASSERT_TRUE(r.render(stage));  // moved: filtered
  std::vector<std::uint32_t> filtered(r.pixels(), r.pixels() + std::size_t(r.stride() / 4) * kH);
  stage.markDirty();
  ASSERT_TRUE(r.render(stage));  // still: from its stretched form
  int far = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint32_t a = filtered[std::size_t(y) * (r.stride() / 4) + x], b = r.pixels()[y * (r.stride() / 4) + x];
      for (int s = 0; s < 32; s += 8) far += std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)) > 2;
    }
  EXPECT_EQ(far, 0) << "channels that moved by more than 2";
}

// A full-screen cover of one colour above the raster cap is held as one pixel once stretched, not as a screen of
// pixels, and draws the pixels its full stretched form would: the colour over what lies beneath at the cover's
// opacity, as pixman blends.
TEST(Stretched, APictureOfOneColourIsHeldAsOnePixelAndDrawsAsItsFullFormWould) {
  TempSvg files;
  std::string room = files.write(
      "room.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='480'><defs><linearGradient id='g' x1='0' y1='0' "
      "x2='1' y2='1'><stop offset='0' stop-color='#3d5a80'/><stop offset='1' stop-color='#e8c170'/>"
      "</linearGradient></defs><rect width='800' height='480' fill='url(#g)'/></svg>");
  std::string cover = files.write(
      "cover.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='480'><rect width='800' height='480' "
      "fill='#0b0f1a'/></svg>");
  constexpr int kW = 2560, kH = 1600;
  constexpr std::uint32_t kCover = 0xff0b0f1a;
  Stage stage;
  stage.root().addChild(std::make_shared<Clip>())->setArt(std::make_shared<SvgArt>(room, Rect{0, 0, 800, 480}));
  Clip* shade = stage.root().addChild(std::make_shared<Clip>());
  shade->setArt(std::make_shared<SvgArt>(cover, Rect{0, 0, 800, 480}));
  shade->setVisible(false);

  Renderer r{kW, kH};
  r.setThreads(1);
  ASSERT_TRUE(r.render(stage));
  std::size_t stride = std::size_t(r.stride() / 4);
  std::vector<std::uint32_t> beneath(r.pixels(), r.pixels() + stride * kH);
  std::size_t bytesBeneath = r.rasterBytes();

  auto div255 = [](unsigned t) { return (t + 0x80 + ((t + 0x80) >> 8)) >> 8; };
  for (double alpha : {0.37, 1.0}) {
    SCOPED_TRACE(alpha);
    shade->setVisible(true);
    shade->setAlpha(alpha);
    ASSERT_TRUE(r.render(stage, true));
    unsigned a = alpha >= 1 ? 255 : opacityByte(alpha);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        std::uint32_t under = beneath[std::size_t(y) * stride + x], want = 0;
        unsigned sa = div255((kCover >> 24) * a);
        for (int k = 0; k < 32; k += 8) {
          unsigned v = div255(((kCover >> k) & 0xff) * a) + div255(((under >> k) & 0xff) * (255 - sa));
          want |= std::min(v, 255u) << k;
        }
        wrong += r.pixels()[std::size_t(y) * stride + x] != want;
      }
    EXPECT_EQ(wrong, 0);
  }
  // The cover costs its smaller plain raster (within the cap), not another screen of pixels for its stretched
  // form.
  EXPECT_LE(r.rasterBytes(), bytesBeneath + kMaxSvgRasterBytes);
}

}  // namespace
}  // namespace kh
