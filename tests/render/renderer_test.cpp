#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <chrono>
#include <thread>

#include "render/renderer.h"
#include "render/svg_library.h"
#include "runtime/stage.h"
#include "support/render_shapes.h"

namespace kh {
namespace {

constexpr Color kRed = 0xffff0000, kBlue = 0xff0000ff, kBlack = 0xff000000;

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("kh_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
    return (path / name).string();
  }
};

class RendererTest : public ::testing::Test {
 protected:
  Stage stage;
  Renderer r{800, 480};
  std::vector<std::string> logged;

  void SetUp() override {
    r.setLog([this](const std::string& l) { logged.push_back(l); });
  }
  Clip* add(ClipPtr c, Clip* parent = nullptr) { return (parent ? parent : &stage.root())->addChild(std::move(c)); }
  std::uint32_t at(int x, int y) const { return r.pixels()[y * (r.stride() / 4) + x]; }
  // Pixels of a box that are not the clear colour.
  int drawnIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += at(x, y) != kBlack;
    return n;
  }
};

TEST_F(RendererTest, ShapeLandsOnItsPixels) {
  add(shapeClip({100, 50, 200, 100}, kRed));
  add(shapeClip({0, 0, 40, 40}, kBlue, ShapeArt::Form::Ellipse))->setPos(500, 300);
  r.render(stage);
  EXPECT_EQ(at(100, 50), kRed);
  EXPECT_EQ(at(299, 149), kRed);
  EXPECT_EQ(at(300, 149), kBlack);
  EXPECT_EQ(at(99, 50), kBlack);
  EXPECT_EQ(at(520, 320), kBlue);  // centre of the ellipse
  EXPECT_EQ(at(501, 301), kBlack);  // outside its curve, inside its box
}

TEST_F(RendererTest, DesignAreaStretchesExactlyToOutput) {
  r.resize(1200, 600);
  add(shapeClip({400, 240, 10, 10}, kRed));
  add(shapeClip({0, 0, 20, 20}, kBlue, ShapeArt::Form::RoundRect))->setPos(700, 400);
  r.render(stage);
  EXPECT_EQ(at(600, 300), kRed);
  EXPECT_EQ(at(599, 299), kBlack);
  EXPECT_EQ(at(614, 311), kRed);
  EXPECT_EQ(at(615, 312), kBlack);
  EXPECT_EQ(at(1050 + 15, 500 + 12), kBlue);
}

TEST_F(RendererTest, HiddenAndTransparentClipsDrawNothing) {
  Clip* hidden = add(std::make_shared<Clip>());
  add(shapeClip({0, 0, 100, 100}, kRed), hidden);
  hidden->setVisible(false);
  Clip* clear = add(std::make_shared<Clip>());
  add(shapeClip({200, 0, 100, 100}, kRed), clear);
  add(shapeClip({300, 0, 100, 100}, kBlue), clear);
  clear->setAlpha(0);
  r.render(stage);
  EXPECT_EQ(drawnIn(0, 0, 800, 480), 0);
}

TEST_F(RendererTest, TranslucentParentFadesAsOneLayer) {
  Clip* group = add(std::make_shared<Clip>());
  add(shapeClip({0, 0, 100, 100}, 0xffffffff), group);
  add(shapeClip({50, 0, 100, 100}, 0xffffffff), group);
  group->setAlpha(0.5);
  r.render(stage);
  std::uint32_t single = at(25, 50), overlap = at(75, 50);
  EXPECT_NE(single, kBlack);
  EXPECT_EQ(overlap, single);
  EXPECT_EQ(at(125, 50), single);
}

TEST_F(RendererTest, RotatedAndScaledClipsDrawFromTheirRaster) {
  Clip* c = add(shapeClip({-20, -20, 40, 40}, kRed));
  c->setPos(400, 240);
  c->setRotation(45);
  c->setScale(2);
  r.render(stage);
  EXPECT_EQ(at(400, 240), kRed);
  EXPECT_EQ(at(400, 240 - 50), kRed);  // a corner of the diamond, beyond the unrotated square
  EXPECT_EQ(at(400 - 38, 240 - 38), kBlack);
}

// A clip turned edge-on (a scale of 0 at a position between pixels, as a flip passes through) draws nothing, and
// the frames after it still draw: the output's drawing must not be left failed.
TEST_F(RendererTest, FlattenedClipDrawsNothingAndLaterFramesStillDraw) {
  for (auto flatten : {+[](Clip& c) { c.setScaleX(0); }, +[](Clip& c) { c.setScaleY(0); },
                       +[](Clip& c) { c.setScale(0); }}) {
    while (!stage.root().children().empty()) stage.root().children().back()->removeFromParent();
    Clip* card = add(shapeClip({-20, -20, 40, 40}, kRed, ShapeArt::Form::RoundRect));
    card->setPos(130.3, 100.7);
    flatten(*card);
    r.render(stage);
    EXPECT_EQ(drawnIn(100, 70, 160, 130), 0);
    add(shapeClip({300, 300, 20, 20}, kBlue));
    r.render(stage);
    EXPECT_EQ(at(310, 310), kBlue);
  }
  EXPECT_TRUE(logged.empty());
}

TEST_F(RendererTest, TextDrawsInsideItsBoxOnly) {
  auto c = std::make_shared<Clip>("TextField");
  TextArt::Style st;
  st.size = 30;
  st.color = 0xffffffff;
  st.align = TextArt::Align::Center;
  c->setArt(std::make_shared<TextArt>(Rect{100, 100, 300, 60}, "Keyhole über alles — a long line that wraps", st));
  add(c);
  r.render(stage);
  EXPECT_GT(drawnIn(100, 100, 400, 160), 200);
  EXPECT_EQ(drawnIn(0, 0, 800, 100) + drawnIn(0, 160, 800, 480) + drawnIn(0, 100, 100, 160) +
                drawnIn(400, 100, 800, 160),
            0);
}

TEST_F(RendererTest, SvgFileDrawsStretchedToItsBox) {
  TempDir dir;
  std::string file = dir.write("pic.svg",
                               "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
                               "<rect width='5' height='10' fill='#ff0000'/><rect x='5' width='5' height='10' "
                               "fill='#0000ff'/></svg>");
  add(std::make_shared<Clip>())->setArt(std::make_shared<SvgArt>(file, Rect{0, 0, 200, 100}));
  r.render(stage);
  EXPECT_EQ(at(10, 90), kRed);
  EXPECT_EQ(at(190, 10), kBlue);
  EXPECT_EQ(at(210, 50), kBlack);
  EXPECT_TRUE(logged.empty());
}

// Turned or scaled art that holds still is drawn from a raster made at its own transform (an SVG drawn upright,
// then turned), in the right place, and once it is made nothing more is drawn until something changes.
TEST_F(RendererTest, TurnedArtHeldStillSettlesOnARasterOfItsOwnTransform) {
  TempDir dir;
  // With a filter in it, which librsvg cannot draw turned.
  std::string file = dir.write("half.svg",
                               "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
                               "<defs><filter id='glow'><feGaussianBlur stdDeviation='0.2'/></filter></defs>"
                               "<rect width='5' height='10' fill='#ff0000'/><rect x='5' width='5' height='10' "
                               "fill='#0000ff'/><circle cx='1' cy='1' r='0.5' fill='#ffffff' filter='url(#glow)'/>"
                               "</svg>");
  struct Case {
    double rotation, scale;
    int redX, redY, blueX, blueY;  // pixels inside each half once placed
  };
  // The picture (red left half, blue right half) centred on (400.3, 240.6), 100 x 100 before its transform.
  const Case cases[] = {
      {90, 1, 400, 215, 400, 265},     // turned a quarter: red on top
      {180, 1, 425, 240, 375, 240},    // upside down: red on the right
      {-135, 0.7, 415, 255, 385, 225},  // turned and smaller
      {0, 1.37, 370, 240, 430, 240},   // upright, larger
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " scale " << c.scale);
    while (!stage.root().children().empty()) stage.root().children().back()->removeFromParent();
    Clip* pic = add(std::make_shared<Clip>());
    pic->setArt(std::make_shared<SvgArt>(file, Rect{-50, -50, 100, 100}));
    pic->setPos(400.3, 240.6);
    pic->setRotation(c.rotation);
    pic->setScale(c.scale);
    int frames = 0;
    while (r.render(stage) && frames < 20) {
      ++frames;
      stage.advance(16);
    }
    EXPECT_LT(frames, 20) << "still drawing with nothing moving";
    EXPECT_EQ(at(c.redX, c.redY), kRed);
    EXPECT_EQ(at(c.blueX, c.blueY), kBlue);
    // Nothing drawn outside the turned square's extent, to a pixel.
    double rad = c.rotation * M_PI / 180, e = 50 * c.scale * (std::abs(std::cos(rad)) + std::abs(std::sin(rad)));
    int x0 = int(std::floor(400.3 - e)) - 1, x1 = int(std::ceil(400.3 + e)) + 1;
    int y0 = int(std::floor(240.6 - e)) - 1, y1 = int(std::ceil(240.6 + e)) + 1;
    EXPECT_EQ(drawnIn(0, 0, 800, 480), drawnIn(x0, y0, x1, y1));
  }
  EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(RendererTest, BadArtIsLoggedOnceAndDrawsNothing) {
  TempDir dir;
  std::string broken = dir.write("broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect");
  std::string missing = (dir.path / "missing.svg").string();
  for (int i = 0; i < 2; ++i) {
    add(std::make_shared<Clip>())->setArt(std::make_shared<SvgArt>(broken, Rect{0, 0, 100, 100}));
    add(std::make_shared<Clip>())->setArt(std::make_shared<SvgArt>(missing, Rect{100, 0, 100, 100}));
  }
  r.render(stage);
  r.render(stage, true);
  EXPECT_EQ(drawnIn(0, 0, 800, 480), 0);
  // Once each, in the order they are drawn (topmost first).
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find("missing.svg"), std::string::npos);
  EXPECT_NE(logged[1].find("broken.svg"), std::string::npos);

  r.setDebug(true);
  r.render(stage, true);
  EXPECT_GT(drawnIn(0, 0, 200, 100), 0);
}

TEST_F(RendererTest, RendersOnlyWhenSomethingChanged) {
  Clip* c = add(shapeClip({0, 0, 10, 10}, kRed));
  EXPECT_TRUE(r.render(stage));
  EXPECT_FALSE(r.render(stage));
  EXPECT_TRUE(r.render(stage, true));
  c->setX(100);
  EXPECT_TRUE(r.render(stage));
  EXPECT_EQ(at(105, 5), kRed);
  EXPECT_EQ(at(5, 5), kBlack);
  EXPECT_FALSE(r.render(stage));
}

TEST_F(RendererTest, ChangedTextIsRedrawn) {
  auto c = std::make_shared<Clip>("TextField");
  c->setArt(std::make_shared<TextArt>(Rect{0, 0, 400, 40}, "i", TextArt::Style{.color = 0xffffffff}));
  add(c);
  r.render(stage);
  int before = drawnIn(0, 0, 400, 40);
  c->setText("WWWWWW");
  r.render(stage);
  EXPECT_GT(drawnIn(0, 0, 400, 40), before * 4);
}

TEST_F(RendererTest, PngReadsBackWithTheSameSize) {
  TempDir dir;
  r.resize(320, 200);
  add(shapeClip({0, 0, 400, 240}, kRed));
  r.render(stage);
  std::string file = (dir.path / "out.png").string();
  ASSERT_TRUE(r.writePng(file));
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 320);
  EXPECT_EQ(cairo_image_surface_get_height(s), 200);
  cairo_surface_destroy(s);
  EXPECT_FALSE(r.writePng((dir.path / "no" / "such" / "dir.png").string()));
}

TEST_F(RendererTest, ScreenshotKeepsTheStageDirty) {
  TempDir dir;
  add(shapeClip({0, 0, 10, 10}, kRed));
  std::string file = (dir.path / "shot.png").string();
  ASSERT_TRUE(Renderer::screenshot(stage, file));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(r.render(stage));
}

}  // namespace
}  // namespace kh

namespace kh {
namespace {

// Three SVG pictures of 100 x 100 design units (40000 bytes each at 800 x 480) shown one after another, as
// scenes are, under a budget of two of them.
TEST_F(RendererTest, RastersPastTheBudgetAreLetGoOldestFirstButNeverWhileOnScreen) {
  TempDir dir;
  std::string svg = dir.write("p.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                                       "<circle cx='5' cy='5' r='4' fill='red'/></svg>");
  constexpr std::size_t kOne = 100 * 100 * 4;
  r.setRasterBudget(0, 2 * kOne);
  std::vector<Clip*> scenes;
  for (int i = 0; i < 3; ++i) {
    Clip* c = add(std::make_shared<Clip>());
    c->setArt(std::make_shared<SvgArt>(svg, Rect{double(i) * 200, 0, 100, 100}));
    c->setVisible(false);
    scenes.push_back(c);
  }
  auto show = [&](int k) {
    for (int i = 0; i < 3; ++i) scenes[i]->setVisible(i == k);
    r.render(stage, true);
  };
  show(0);
  show(1);
  EXPECT_EQ(r.rasterBytes(), 2 * kOne);
  show(2);  // the first scene's raster goes
  EXPECT_EQ(r.rasterBytes(), 2 * kOne);
  show(1);  // still kept: nothing new is drawn
  EXPECT_EQ(r.rasterBytes(), 2 * kOne);
  show(0);  // drawn again; the third, least recently drawn, goes
  EXPECT_EQ(r.rasterBytes(), 2 * kOne);
  EXPECT_GT(drawnIn(0, 0, 100, 100), 0);

  // Everything on screen at once stays, past the budget.
  for (Clip* c : scenes) c->setVisible(true);
  r.render(stage, true);
  EXPECT_EQ(r.rasterBytes(), 3 * kOne);
  for (int x : {50, 250, 450}) EXPECT_NE(at(x, 50), kBlack) << x;
}

}  // namespace
}  // namespace kh

namespace kh {
namespace {

// With the worker, the display thread never draws SVG art: a frame that shows new art is not composited until
// the worker has made it, and the last frame stands meanwhile.
TEST_F(RendererTest, WithTheWorkerAFrameWaitsForItsArtAndTheLastFrameStands) {
  TempDir dir;
  std::string svg = dir.write("p.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                                       "<rect width='10' height='10' fill='#0000ff'/></svg>");
  r.setWorker(true);
  add(shapeClip({0, 0, 10, 10}, kRed));
  ASSERT_TRUE(r.render(stage)) << "the first frame is drawn at once";
  add(std::make_shared<Clip>())->setArt(std::make_shared<SvgArt>(svg, Rect{100, 0, 100, 100}));
  bool drawn = false;
  for (int i = 0; i < 5000 && !drawn; ++i) {
    drawn = r.render(stage);
    if (drawn) break;
    EXPECT_TRUE(stage.dirty());
    EXPECT_EQ(at(150, 50), kBlack);
    EXPECT_EQ(at(5, 5), kRed);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(drawn);
  EXPECT_EQ(at(150, 50), kBlue);
  EXPECT_EQ(at(5, 5), kRed);
}

// Steps wholly beneath opaque ones are skipped; a step that shows anywhere, even past the edge of the cover
// by a pixel, is drawn.
TEST_F(RendererTest, OnlyWhatOpaqueStepsHideWhollyIsSkipped) {
  add(shapeClip({0, 0, 100, 100}, kRed));   // hidden under the cover
  add(shapeClip({90, 0, 20, 20}, kRed));    // reaches past it
  add(shapeClip({0, 0, 100, 480}, kBlue));  // the cover: opaque, at whole pixels
  r.render(stage);
  EXPECT_EQ(at(50, 50), kBlue);
  EXPECT_EQ(at(105, 5), kRed);
  EXPECT_EQ(at(95, 5), kBlue);
  EXPECT_EQ(at(150, 50), kBlack);
}

}  // namespace
}  // namespace kh

namespace kh {
namespace {

// A big picture with filters is drawn in bands, each with a margin of its filters' reach: its pixels are within
// a step of rounding of the picture drawn whole (a blur or a shadow crossing a band's edge included); files whose
// filters a band could change are drawn whole.
TEST(SvgBands, ABigPictureWithFiltersDrawnInBandsLooksAsDrawnWhole) {
  TempDir files;
  std::string panel = files.write(
      "panel.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='640' height='400' viewBox='0 0 640 400'><defs>"
      "<filter id='shadow' x='-8%' y='-8%' width='116%' height='116%' color-interpolation-filters='sRGB'>"
      "<feGaussianBlur in='SourceAlpha' stdDeviation='3.5'/><feOffset dx='0' dy='4' result='off'/>"
      "<feFlood flood-color='#0b0f1a' flood-opacity='0.45'/><feComposite in2='off' operator='in'/>"
      "<feMerge><feMergeNode/><feMergeNode in='SourceGraphic'/></feMerge></filter>"
      "<filter id='glow' x='-50%' y='-50%' width='200%' height='200%'><feGaussianBlur stdDeviation='8'/></filter>"
      "<linearGradient id='rim' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#dcb77a'/>"
      "<stop offset='1' stop-color='#c99a5b'/></linearGradient></defs>"
      "<g filter='url(#shadow)'><rect x='8' y='10' width='624' height='378' rx='24' fill='url(#rim)'/></g>"
      "<g transform='translate(40 20) scale(1.5)'><circle cx='200' cy='120' r='70' fill='#ffd27a' opacity='0.5' "
      "filter='url(#glow)'/></g>"
      "<rect x='100' y='95' width='440' height='12' fill='#3d5a80' filter='url(#glow)'/></svg>");
  constexpr int kW = 1892, kH = 1108;
  Matrix m = Matrix::scale(kW / 640.0, kH / 400.0);
  Rect box{0, 0, 640, 400};
  SvgLibrary svgs;
  auto surface = [] { return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH); };
  cairo_surface_t* whole = surface();
  cairo_t* cr = cairo_create(whole);
  cairo_scale(cr, m.a, m.d);
  ASSERT_TRUE(svgs.draw(cr, panel, box));
  cairo_destroy(cr);
  cairo_surface_flush(whole);
  cairo_surface_t* banded = surface();
  ASSERT_TRUE(svgs.drawInBands(banded, m, panel, box));

  const unsigned char* a = cairo_image_surface_get_data(whole);
  const unsigned char* b = cairo_image_surface_get_data(banded);
  std::size_t bytes = std::size_t(cairo_image_surface_get_stride(whole)) * kH;
  int worst = 0;
  for (std::size_t i = 0; i < bytes; ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  EXPECT_LE(worst, 1) << "the largest step between a band's pixel and the whole picture's";
  cairo_surface_destroy(whole);
  cairo_surface_destroy(banded);

  // Whole instead: no filters, a filter whose reach is not bounded here, lengths relative to the view box, a path
  // too long to look into (it must not overflow the stack).
  std::string longPath = "<defs><filter id='f'><feGaussianBlur stdDeviation='3'/></filter></defs>"
                         "<path filter='url(#f)' fill='#3d5a80' d='M0 0";
  for (int i = 0; i < 20000; ++i) longPath += " L" + std::to_string(i % 640) + " " + std::to_string(i % 400);
  longPath += "Z'/>";
  for (const std::string& body :
       {std::string("<rect width='640' height='400' fill='#3d5a80'/>"),
        std::string("<defs><filter id='f'><feMorphology radius='4'/></filter></defs>"
                    "<rect width='640' height='400' filter='url(#f)'/>"),
        std::string("<defs><filter id='f'><feGaussianBlur stdDeviation='3'/></filter></defs>"
                    "<rect width='50%' height='400' filter='url(#f)'/>"),
        longPath}) {
    SCOPED_TRACE(body.substr(0, 120));
    std::string file = files.write("other.svg", std::string("<svg xmlns='http://www.w3.org/2000/svg' width='640' "
                                                            "height='400' viewBox='0 0 640 400'>") + body + "</svg>");
    SvgLibrary fresh;
    cairo_surface_t* s = surface();
    EXPECT_FALSE(fresh.drawInBands(s, m, file, box));
    cairo_surface_destroy(s);
  }
}

}  // namespace
}  // namespace kh
