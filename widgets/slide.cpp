// The sliding-tile board. Its arrangement lives in the level's state (GameClip::tiles, kept with the level save),
// so a board shows on every visit, and after a resume, where the player left its tiles.
#include "widgets/slide.h"

#include <algorithm>
#include <cstdlib>

#include "level_engine/game_clip.h"
#include "runtime/stage.h"
#include "ui/kit.h"
#include "widgets/parts.h"
#include "widgets/widget.h"

namespace kh {

using nlohmann::json;

bool isArrangement(const std::vector<int>& cells) {
  std::vector<char> seen(cells.size(), 0);
  for (int c : cells) {
    if (c < 0 || static_cast<std::size_t>(c) >= cells.size() || seen[static_cast<std::size_t>(c)]) return false;
    seen[static_cast<std::size_t>(c)] = 1;
  }
  return true;
}

// A slide keeps the parity of the tiles' inversions on an odd width; on an even one a slide up or down changes
// it together with the gap's row, so their sum keeps its parity. In order there are no inversions and the gap
// stands in the bottom row.
bool canBeSolved(const std::vector<int>& cells, int cols) {
  if (cols < 1 || cells.empty() || cells.size() % static_cast<std::size_t>(cols) != 0 || !isArrangement(cells))
    return false;
  int inversions = 0;
  for (std::size_t i = 0; i < cells.size(); ++i)
    for (std::size_t j = i + 1; j < cells.size(); ++j)
      if (cells[i] && cells[j] && cells[i] > cells[j]) ++inversions;
  if (cols % 2 == 1) return inversions % 2 == 0;
  int rows = static_cast<int>(cells.size()) / cols;
  int gapRow = static_cast<int>(std::find(cells.begin(), cells.end(), 0) - cells.begin()) / cols;
  int fromBottom = rows - gapRow;  // 1 for the bottom row
  return (inversions + fromBottom) % 2 == 1;
}

bool inOrder(const std::vector<int>& cells) {
  if (cells.empty() || cells.back() != 0) return false;
  for (std::size_t i = 0; i + 1 < cells.size(); ++i)
    if (cells[i] != static_cast<int>(i) + 1) return false;
  return true;
}

namespace {

struct SlideConfig {
  int cols = 3, rows = 3;
  double tile = 80, spacing = 4, gridX = 0, gridY = 0;
  std::vector<int> start;
  std::vector<std::string> gates;
  std::string solved, sound = "slider", wrongSound = "dropfail";
  int usesUp = 0;
  bool view = false;  // only shows the arrangement: its tiles take no taps
  Animation anim;
  Effects effects;

  std::size_t cells() const { return static_cast<std::size_t>(cols * rows); }
  Point centre(std::size_t cell) const {
    int c = static_cast<int>(cell) % cols, r = static_cast<int>(cell) / cols;
    return {gridX + c * (tile + spacing) + tile / 2, gridY + r * (tile + spacing) + tile / 2};
  }
  bool beside(std::size_t a, std::size_t b) const {
    int ac = static_cast<int>(a) % cols, ar = static_cast<int>(a) / cols;
    int bc = static_cast<int>(b) % cols, br = static_cast<int>(b) / cols;
    return std::abs(ac - bc) + std::abs(ar - br) == 1;
  }
};

constexpr Millis kSlideMs = 140;

class SlideBoard : public Widget {
 public:
  SlideBoard(SettingsReader& r, SlideConfig config) : Widget("slide_board", r), config_(std::move(config)) {
    blockInput(config_.anim);
    onFrame(1, [this] { first(); });
    onFrame(config_.anim.rest, [this] {
      stop();
      apply(config_.effects);
    });
  }

  static std::string tileName(int k) { return "t" + std::to_string(k); }

 private:
  bool solved() {
    GameClip* g = game();
    return g && g->flag(config_.solved);
  }

  // The arrangement to show: the level's, when it is one this board can finish, else the document's start.
  std::vector<int> arrangement() {
    GameClip* g = game();
    if (solved()) {
      std::vector<int> done(config_.cells());
      for (std::size_t i = 0; i + 1 < done.size(); ++i) done[i] = static_cast<int>(i) + 1;
      return done;
    }
    const std::vector<int>* kept = g ? g->tiles(name()) : nullptr;
    if (!kept) return config_.start;
    if (kept->size() == config_.cells() && canBeSolved(*kept, config_.cols)) return *kept;
    log("the saved arrangement is not one of this board's that can be finished; starting again");
    g->setTiles(name(), config_.start);
    return config_.start;
  }

  void first() {
    stop();
    cells_ = arrangement();
    int last = static_cast<int>(config_.cells());
    for (std::size_t i = 0; i < cells_.size(); ++i)
      if (Clip* t = cells_[i] ? child(tileName(cells_[i])) : nullptr) {
        if (stage()) stage()->tweens().cancelWithin(t);
        Point p = config_.centre(i);
        t->setPos(p.x, p.y);
        t->setRotation(0);
      }
    // The last piece of the picture fills the gap once the board is solved.
    if (Clip* whole = child(tileName(last))) {
      Point p = config_.centre(config_.cells() - 1);
      whole->setPos(p.x, p.y);
      // Hidden, not only clear: a clip at opacity 0 would still take the taps meant for the tile under it.
      whole->setAlpha(solved() ? 1 : 0);
      whole->setVisible(solved());
    }
    if (solved()) {
      goEnd("end", config_.anim.rest);
      return;
    }
    if (config_.view) return;
    for (int k = 1; k < last; ++k)
      if (Clip* t = child(tileName(k))) {
        t->setHandCursor(true);
        t->on(PointerEv::Press, "slide_fun", [this, k](PointerEvent&) { press(k); });
      }
  }

  void press(int k) {
    GameClip* g = game();
    if (!g || solved()) return;
    Clip* t = child(tileName(k));
    auto at = std::find(cells_.begin(), cells_.end(), k);
    auto gap = std::find(cells_.begin(), cells_.end(), 0);
    if (!t || at == cells_.end() || gap == cells_.end()) return;
    std::size_t from = static_cast<std::size_t>(at - cells_.begin()), to = static_cast<std::size_t>(gap - cells_.begin());
    if (!config_.beside(from, to)) {
      // Not beside the gap: the tile shakes where it stands.
      if (!config_.wrongSound.empty()) g->playSound(config_.wrongSound);
      if (stage()) stage()->tweens().chain(t->shared_from_this(), {TweenProp::Rotation}, {7, -6, 4, -2, 0}, 45);
      return;
    }
    if (!config_.sound.empty()) g->playSound(config_.sound);
    std::swap(cells_[from], cells_[to]);
    g->setTiles(name(), cells_);
    Point p = config_.centre(to);
    if (stage()) {
      stage()->tweens().start(t->shared_from_this(), TweenProp::X, p.x, kSlideMs, Ease::OutQuad);
      stage()->tweens().start(t->shared_from_this(), TweenProp::Y, p.y, kSlideMs, Ease::OutQuad);
    } else {
      t->setPos(p.x, p.y);
    }
    if (inOrder(cells_) && all(config_.gates)) open();
  }

  // Solved: the picture completes, the item is used up, the flag set and the opening played.
  void open() {
    GameClip* g = game();
    if (!g) return;
    for (int k = 1; k < static_cast<int>(config_.cells()); ++k)
      if (Clip* t = child(tileName(k))) t->setHandCursor(false);
    if (Clip* whole = child(tileName(static_cast<int>(config_.cells())))) {
      whole->setVisible(true);
      if (stage()) stage()->tweens().start(whole->shared_from_this(), TweenProp::Alpha, 1, 300, Ease::OutQuad);
    }
    if (config_.usesUp)
      if (Clip* item = g->panelItem(config_.usesUp)) g->panel_free_fun(*item);
    g->setFlag(config_.solved, true);
    gotoAndPlay(2);
  }

  SlideConfig config_;
  std::vector<int> cells_;
};

// A tile: a raised square of side `size` centred on its origin, its face over it and a thin rim round it.
ClipPtr makeTile(const std::string& name, ArtPtr face, double size) {
  auto t = std::make_shared<Clip>("slide_tile");
  t->setName(name);
  double h = size / 2, r = size * 0.08;
  auto shape = [](Rect box, Color fill, Color stroke, double width, double radius) {
    ShapeArt::Style st;
    st.form = ShapeArt::Form::RoundRect;
    st.fill = fill;
    st.stroke = stroke;
    st.strokeWidth = width;
    st.radius = radius;
    return std::make_shared<ShapeArt>(box, st);
  };
  t->setArt(shape({-h, -h + 3, size, size}, 0x660b0f1a, 0, 0, r));
  auto layer = [](const std::string& n, ArtPtr art) {
    auto c = std::make_shared<Clip>("Clip");
    c->setName(n);
    c->setArt(std::move(art));
    return c;
  };
  t->addChild(layer("ground", shape({-h, -h, size, size}, kit::color::cream, 0, 0, r)));
  t->addChild(layer("face", std::move(face)));
  t->addChild(layer("rim", shape({-h, -h, size, size}, 0, 0xcc3b2f2f, 2, r)));
  return t;
}

}  // namespace

void registerSlideKinds(KindRegistry& kinds) {
  addLockKind(kinds, "slide_board", [](SettingsReader& r, const json& node) -> ClipPtr {
    SlideConfig c;
    c.cols = r.integer("cols", 3, 2);
    c.rows = r.integer("rows", 3, 2);
    if (c.cols > 6 || c.rows > 6) r.fail("cols and rows must be whole numbers from 2 to 6");
    c.cols = std::min(c.cols, 6);
    c.rows = std::min(c.rows, 6);
    c.tile = r.number("tile", 80, 16, 300);
    c.spacing = r.number("spacing", 4, 0, 100);
    if (auto grid = r.place("grid", "grid must be the top left corner of the first cell [x, y]")) {
      c.gridX = grid->x;
      c.gridY = grid->y;
    }
    c.start = r.integers("start", 0);
    if (!r.has("start"))
      r.fail("needs its start arrangement (\"start\": per cell, row by row, the tile there, 0 for the gap)");
    else if (c.start.size() != c.cells() || !isArrangement(c.start))
      r.fail("start must hold each of 0 to " + std::to_string(c.cells() - 1) + " once (" + std::to_string(c.cells()) +
             " cells, 0 the gap)");
    else if (inOrder(c.start))
      r.fail("start is already in order");
    else if (!canBeSolved(c.start, c.cols))
      r.fail("start cannot be slid into order (swap two tiles to make it one that can)");
    c.gates = flagSettings(r, "gates");
    c.solved = flagSetting(r, "solved");
    if (c.solved.empty()) r.fail("needs its solved flag (\"solved\": \"code_cN\")");
    c.usesUp = r.integer("usesUp", 0, 1);
    c.view = r.boolean("view", false);
    c.sound = r.text("sound", c.sound);
    c.wrongSound = r.text("wrongSound", c.wrongSound);
    c.anim = Animation::read(r, node, "end", false);
    c.effects = Effects::read(r, node);

    // Faces: tile k shows face k; a face past the last tile is the gap's piece, shown once solved.
    std::vector<ArtPtr> faces;
    const json* list = r.field("tiles");
    std::size_t tiles = c.cells() - 1;
    if (!list || !list->is_array() || (list->size() != tiles && list->size() != tiles + 1)) {
      r.fail("tiles must list the face of each of the " + std::to_string(tiles) + " tiles (texts or art objects), " +
             "and may add the gap's piece of the picture");
    } else {
      for (std::size_t i = 0; i < list->size(); ++i) {
        const json& f = (*list)[i];
        if (f.is_string())
          faces.push_back(symbolFace(f.get<std::string>(), c.tile));
        else if (auto a = r.ctx().art(f, r.where() + ".tiles[" + std::to_string(i) + "]"))
          faces.push_back(a);
        else
          r.fail("tiles[" + std::to_string(i) + "] is neither a text nor an art object");
      }
    }
    for (std::size_t k = 1; k <= c.cells(); ++k)
      if (nodeHasChild(node, SlideBoard::tileName(static_cast<int>(k)), false))
        r.fail("places a child " + SlideBoard::tileName(static_cast<int>(k)) + ", the name of a tile it builds");
    if (!r.ok()) return nullptr;
    double size = c.tile;
    auto board = std::make_shared<SlideBoard>(r, c);
    for (std::size_t k = 0; k < faces.size(); ++k)
      board->addChild(makeTile(SlideBoard::tileName(static_cast<int>(k) + 1), faces[k], size));
    return board;
  });
}

}  // namespace kh
