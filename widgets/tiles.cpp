// The board of turning tiles: a grid of pipe pieces (straight, corner, tee, cross, blank). A tap turns a piece a
// quarter turn clockwise, with a sound and a short turn; the pieces joined to the start glow. When the glow
// reaches the end and the gate flags hold, the board sets its solved flag and plays its opening. The turns are
// kept in two `g` flags a tile, so the board is as the player left it after a visit or a resume.
#include "widgets/tiles.h"

#include <algorithm>
#include <deque>

#include "level_engine/game_clip.h"
#include "level_engine/level_state.h"
#include "runtime/stage.h"
#include "ui/kit.h"

namespace kh {

using nlohmann::json;

namespace {

constexpr int kMaxSide = 6;
constexpr Millis kTurnMs = 160;

TileGrid::Side opposite(TileGrid::Side s) { return static_cast<TileGrid::Side>((s + 2) % 4); }

bool step(const TileGrid& g, int at, TileGrid::Side s, int& to) {
  int c = at % g.cols, r = at / g.cols;
  c += s == TileGrid::Right ? 1 : s == TileGrid::Left ? -1 : 0;
  r += s == TileGrid::Down ? 1 : s == TileGrid::Up ? -1 : 0;
  if (c < 0 || r < 0 || c >= g.cols || r >= g.rows) return false;
  to = r * g.cols + c;
  return true;
}

// Whether some turn of the shape opens on both sides.
bool canJoin(char shape, TileGrid::Side a, TileGrid::Side b) {
  for (int k = 0; k < 4; ++k) {
    auto o = TileGrid::openings(shape, k);
    if (o[a] && o[b]) return true;
  }
  return false;
}

bool search(const TileGrid& g, int at, TileGrid::Side in, std::vector<bool>& seen, long& budget) {
  if (--budget < 0) return false;
  int endAt = g.end.row * g.cols + g.end.col;
  seen[static_cast<std::size_t>(at)] = true;
  for (int x = 0; x < 4; ++x) {
    auto out = static_cast<TileGrid::Side>(x);
    if (out == in || !canJoin(g.shapes[static_cast<std::size_t>(at)], in, out)) continue;
    if (at == endAt && out == g.end.side) return true;
    int next = 0;
    if (step(g, at, out, next) && !seen[static_cast<std::size_t>(next)] &&
        search(g, next, opposite(out), seen, budget))
      return true;
  }
  seen[static_cast<std::size_t>(at)] = false;
  return false;
}

}  // namespace

std::array<bool, 4> TileGrid::openings(char shape, int turns) {
  std::array<bool, 4> base{};
  switch (shape) {
    case 'I': base = {true, false, true, false}; break;
    case 'L': base = {true, true, false, false}; break;
    case 'T': base = {true, true, true, false}; break;
    case 'X': base = {true, true, true, true}; break;
    default: break;
  }
  std::array<bool, 4> out{};
  for (int s = 0; s < 4; ++s) out[static_cast<std::size_t>((s + turns) % 4)] = base[static_cast<std::size_t>(s)];
  return out;
}

std::vector<bool> TileGrid::lit() const {
  std::size_t n = static_cast<std::size_t>(cols * rows);
  int first = start.row * cols + start.col;
  if (shapes.size() != n || turns.size() != n || !openings(shapes[static_cast<std::size_t>(first)],
                                                           turns[static_cast<std::size_t>(first)])[start.side])
    return {};
  std::vector<bool> on(n, false);
  std::deque<int> todo{first};
  on[static_cast<std::size_t>(first)] = true;
  while (!todo.empty()) {
    int at = todo.front();
    todo.pop_front();
    auto o = openings(shapes[static_cast<std::size_t>(at)], turns[static_cast<std::size_t>(at)]);
    for (int s = 0; s < 4; ++s) {
      int next = 0;
      if (!o[static_cast<std::size_t>(s)] || !step(*this, at, static_cast<Side>(s), next) ||
          on[static_cast<std::size_t>(next)])
        continue;
      auto back = openings(shapes[static_cast<std::size_t>(next)], turns[static_cast<std::size_t>(next)]);
      if (!back[opposite(static_cast<Side>(s))]) continue;
      on[static_cast<std::size_t>(next)] = true;
      todo.push_back(next);
    }
  }
  return on;
}

bool TileGrid::joined() const {
  auto on = lit();
  std::size_t last = static_cast<std::size_t>(end.row * cols + end.col);
  return !on.empty() && on[last] && openings(shapes[last], turns[last])[end.side];
}

bool TileGrid::solvable(long budget) const {
  if (shapes.size() != static_cast<std::size_t>(cols * rows)) return false;
  std::vector<bool> seen(shapes.size(), false);
  return search(*this, start.row * cols + start.col, start.side, seen, budget);
}

namespace {

struct TileLook {
  double x = 0, y = 0, size = 56;
  Color tile = 0xff3a3f55, pipe = 0xff8d93a8, lit = 0xfff2b33d;
};

struct TileConfig {
  TileGrid grid;
  int stateFirst = 0;  // g + stateFirst .. : two flags a tile
  std::string solved;
  std::vector<std::string> gates;
  int usesUp = 0;
  std::string sound;
  TileLook look;
  Animation anim;
  Effects effects;
};

bool readEnd(SettingsReader& r, const char* key, const TileGrid& g, TileGrid::End& out) {
  static const char* sides[] = {"up", "right", "down", "left"};
  const json* f = r.field(key);
  const json& v = f ? *f : json();
  bool shaped = v.is_array() && v.size() == 3 && v[0].is_number_integer() && v[1].is_number_integer() && v[2].is_string();
  if (shaped) {
    out.col = v[0].get<int>();
    out.row = v[1].get<int>();
    auto s = std::find(std::begin(sides), std::end(sides), v[2].get<std::string>());
    shaped = s != std::end(sides) && out.col >= 0 && out.row >= 0 && out.col < g.cols && out.row < g.rows;
    if (shaped) out.side = static_cast<TileGrid::Side>(s - std::begin(sides));
  }
  if (!shaped)
    r.fail(std::string(key) + " must be [column, row, \"up\" | \"right\" | \"down\" | \"left\"], a tile of the grid");
  return shaped;
}

void readLook(SettingsReader& r, TileLook& look) {
  if (const json* l = r.field("layout")) {
    bool good = l->is_object();
    for (auto [key, out] : {std::pair{"x", &look.x}, {"y", &look.y}, {"size", &look.size}})
      if (good && l->contains(key)) {
        if ((*l)[key].is_number()) *out = (*l)[key].get<double>();
        else good = false;
      }
    if (!good || look.size < 16 || look.size > 200) r.fail("layout must be {\"x\", \"y\", \"size\"} with size 16 to 200");
  }
  if (const json* c = r.field("colors")) {
    bool good = c->is_object();
    for (auto [key, out] : {std::pair{"tile", &look.tile}, {"pipe", &look.pipe}, {"lit", &look.lit}})
      if (good && c->contains(key) && !parseColor((*c)[key], *out)) good = false;
    if (!good) r.fail("colors must be {\"tile\", \"pipe\", \"lit\"} as \"#rrggbb\"");
  }
}

bool readConfig(SettingsReader& r, const json& node, TileConfig& s) {
  TileGrid& g = s.grid;
  auto grid = r.integers("grid");
  if (grid.size() != 2 || grid[0] > kMaxSide || grid[1] > kMaxSide) {
    r.fail("grid must be [columns, rows], each 1 to " + std::to_string(kMaxSide));
    return false;
  }
  g.cols = grid[0];
  g.rows = grid[1];
  std::size_t n = static_cast<std::size_t>(g.cols * g.rows);
  g.shapes = r.text("tiles", "");
  if (g.shapes.size() != n || g.shapes.find_first_not_of("ILTX.") != std::string::npos) {
    r.fail("tiles must give " + std::to_string(n) + " letters, row by row, each I, L, T, X or .");
    return false;
  }
  g.turns = r.has("turns") ? r.integers("turns", 0) : std::vector<int>(n, 0);
  if (g.turns.size() != n || std::any_of(g.turns.begin(), g.turns.end(), [](int t) { return t > 3; })) {
    r.fail("turns must give " + std::to_string(n) + " quarter turns, each 0 to 3");
    return false;
  }
  if (!readEnd(r, "start", g, g.start) || !readEnd(r, "end", g, g.end)) return false;

  std::string state = flagSetting(r, "state");
  auto split = splitNumberedName(state);
  FlagSet families;
  if (!split || split->prefix != "g" || !families.has("g", split->number + 2 * static_cast<int>(n) - 1)) {
    r.fail("state must name the first of " + std::to_string(2 * n) + " flags g1 .. g100 that keep the turns (\"g1\")");
    return false;
  }
  s.stateFirst = split->number;
  s.solved = flagSetting(r, "solved");
  if (s.solved.empty()) r.fail("needs its solved flag (\"solved\": \"code_cN\")");
  s.gates = flagSettings(r, "gates");
  s.usesUp = r.integer("usesUp", 0, 1);
  s.sound = r.text("sound", "button2");
  readLook(r, s.look);
  s.anim = Animation::read(r, node, "end", false);
  s.effects = Effects::read(r, node);
  if (!r.ok()) return false;
  if (g.joined()) r.fail("its tiles join the path as they start: turn some of them off it");
  else if (!g.solvable()) r.fail("no turning of its tiles joins the start to the end");
  return r.ok();
}

ArtPtr box(Rect b, Color fill, double radius = 0) { return kit::boxArt(b, fill, radius); }

ClipPtr layer(const std::string& name, ArtPtr art) {
  auto c = std::make_shared<Clip>("Clip");
  c->setName(name);
  c->setArt(std::move(art));
  return c;
}

// The arms of a piece at no turn, in one colour, centred on the tile's origin.
ClipPtr arms(const std::string& name, char shape, double size, Color color, double width) {
  auto c = std::make_shared<Clip>("Clip");
  c->setName(name);
  auto o = TileGrid::openings(shape, 0);
  double h = size / 2, w = width / 2;
  Rect sides[] = {{-w, -h, width, h + w}, {-w, -w, h + w, width}, {-w, -w, width, h + w}, {-h, -w, h + w, width}};
  for (int s = 0; s < 4; ++s)
    if (o[static_cast<std::size_t>(s)]) c->addChild(layer("", box(sides[s], color, w * 0.6)));
  c->addChild(layer("", box({-w * 1.2, -w * 1.2, width * 1.2, width * 1.2}, color, w * 1.2)));
  return c;
}

class TileBoard : public Widget {
 public:
  TileBoard(SettingsReader& r, TileConfig config) : Widget("tile_board", r), config_(std::move(config)) {
    build();
    blockInput(config_.anim);
    onFrame(1, [this] { first(); });
    onFrame(config_.anim.rest, [this] {
      stop();
      apply(config_.effects);
    });
  }

 private:
  std::size_t count() const { return config_.grid.shapes.size(); }

  void build() {
    const TileLook& l = config_.look;
    double s = l.size;
    for (std::size_t i = 0; i < count(); ++i) {
      char shape = config_.grid.shapes[i];
      auto t = std::make_shared<Clip>("tile");
      t->setName("tile" + std::to_string(i + 1));
      t->setPos(l.x + (static_cast<double>(i % static_cast<std::size_t>(config_.grid.cols)) + 0.5) * s,
                l.y + (static_cast<double>(i / static_cast<std::size_t>(config_.grid.cols)) + 0.5) * s);
      // A soft shadow and a raised face make a turning tile read as a thing to tap; a blank lies flat.
      t->setArt(box({-s / 2 + 2, -s / 2 + 4, s - 4, s - 4}, 0x55000000, s * 0.16));
      Color face = shape == '.' ? (l.tile & 0x00ffffff) | 0x99000000 : l.tile;
      t->addChild(layer("face", box({-s / 2 + 2, -s / 2 + 2, s - 4, s - 4}, face, s * 0.16)));
      if (shape != '.') {
        t->addChild(arms("pipe", shape, s, l.pipe, s * 0.3));
        Clip* glow = t->addChild(arms("glow", shape, s, l.lit, s * 0.2));
        glow->setVisible(false);
        t->setHandCursor(true);
      }
      tiles_.push_back(t);
      addChild(t);
    }
    // The source and the sink: a stub of pipe into the grid from outside it, and a round terminal.
    for (auto [name, end] : {std::pair{"source", config_.grid.start}, {"sink", config_.grid.end}}) {
      double cx = l.x + (end.col + 0.5) * s, cy = l.y + (end.row + 0.5) * s;
      double dx = end.side == TileGrid::Right ? 1 : end.side == TileGrid::Left ? -1 : 0;
      double dy = end.side == TileGrid::Down ? 1 : end.side == TileGrid::Up ? -1 : 0;
      auto m = std::make_shared<Clip>("Clip");
      m->setName(name);
      m->setPos(cx + dx * s * 0.72, cy + dy * s * 0.72);
      double w = s * 0.3, stub = s * 0.26;
      m->addChild(layer("", box(dx != 0 ? Rect{dx > 0 ? -stub : 0, -w / 2, stub, w} : Rect{-w / 2, dy > 0 ? -stub : 0, w, stub},
                                l.pipe)));
      m->addChild(layer("ring", box({-s * 0.2, -s * 0.2, s * 0.4, s * 0.4}, l.pipe, s * 0.2)));
      m->addChild(layer("glow", box({-s * 0.12, -s * 0.12, s * 0.24, s * 0.24}, l.lit, s * 0.12)));
      addChild(m);
    }
  }

  GameClip* g() { return game(); }

  int storedTurns(std::size_t i) {
    GameClip* gc = g();
    if (!gc) return 0;
    int f = config_.stateFirst + 2 * static_cast<int>(i);
    return (gc->flag("g", f) ? 1 : 0) + (gc->flag("g", f + 1) ? 2 : 0);
  }

  void store(std::size_t i, int turns) {
    GameClip* gc = g();
    if (!gc) return;
    int f = config_.stateFirst + 2 * static_cast<int>(i);
    gc->setFlag("g", f, (turns & 1) != 0);
    gc->setFlag("g", f + 1, (turns & 2) != 0);
  }

  bool solved() {
    GameClip* gc = g();
    return gc && gc->flag(config_.solved);
  }

  void first() {
    stop();
    now_ = config_.grid;
    angle_.assign(count(), 0);
    turning_.assign(count(), 0);
    for (std::size_t i = 0; i < count(); ++i) {
      now_.turns[i] = (config_.grid.turns[i] + storedTurns(i)) % 4;
      angle_[i] = 90.0 * now_.turns[i];
      tiles_[i]->setRotation(angle_[i]);
      if (config_.grid.shapes[i] != '.' && !solved())
        tiles_[i]->on(PointerEv::Press, "tile_fun", [this, i](PointerEvent&) { press(i); });
    }
    refresh();
    if (solved()) {
      goEnd("end", config_.anim.rest);
      return;
    }
    // Left in the middle of the last turn, or the gate came after the path: it opens now.
    check();
  }

  void press(std::size_t i) {
    GameClip* gc = g();
    if (!gc) return;
    gc->playSound(config_.sound);
    if (solved() || !stage()) return;
    now_.turns[i] = (now_.turns[i] + 1) % 4;
    store(i, (storedTurns(i) + 1) % 4);
    angle_[i] += 90;
    ++turning_[i];
    refresh();
    stage()->tweens().start(tiles_[i], TweenProp::Rotation, angle_[i], kTurnMs, Ease::OutQuad, [this, i] {
      --turning_[i];
      refresh();
      check();
    });
  }

  // The glow follows the path from the start; a tile still turning shows none until it lands.
  void refresh() {
    auto on = now_.lit();
    bool full = solved();
    for (std::size_t i = 0; i < count(); ++i)
      if (Clip* glow = tiles_[i]->child("glow")) glow->setVisible(!on.empty() && on[i] && turning_[i] == 0);
    if (Clip* sink = child("sink"))
      if (Clip* glow = sink->child("glow")) glow->setVisible(full || (now_.joined() && idle()));
  }

  bool idle() const { return std::all_of(turning_.begin(), turning_.end(), [](int t) { return t == 0; }); }

  void check() {
    if (solved() || !idle() || !now_.joined() || !all(config_.gates)) return;
    GameClip* gc = g();
    if (!gc) return;
    if (config_.usesUp)
      if (Clip* item = gc->panelItem(config_.usesUp)) gc->panel_free_fun(*item);
    gc->setFlag(config_.solved, true);
    for (auto& t : tiles_) t->off(PointerEv::Press, "tile_fun");
    refresh();
    gotoAndPlay(2);
  }

  TileConfig config_;
  TileGrid now_;
  std::vector<ClipPtr> tiles_;
  std::vector<double> angle_;
  std::vector<int> turning_;
};

}  // namespace

void registerTileKinds(KindRegistry& kinds) {
  addLockKind(kinds, "tile_board", [](SettingsReader& r, const json& node) -> ClipPtr {
    TileConfig config;
    if (!readConfig(r, node, config)) return nullptr;
    return std::make_shared<TileBoard>(r, std::move(config));
  });
}

}  // namespace kh
