// Close-up sheets. A level's playthrough is played headless; before each tap, press, drag or back key, the level's
// state (taken items, used hotspots, solved codes, open doors, seen clues, inventory, groups, tile boards) is
// compared with the last one, and where it changed a second game is brought to the same point by the same lines
// and every scene with zoom spots is shot (at three times the design scale, so the cut-out stays sharp) along
// with every close-up a visible spot leads to. A pair's sheet is written when its pixels differ from the last
// sheet written for that pair, so each sheet is one state the pair is in.
#include "tools/storyboard/sheets.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game_factory.h"
#include "level_engine/frame_map.h"
#include "level_engine/furniture.h"
#include "level_engine/level_index.h"
#include "platform/headless/driver.h"
#include "render/renderer.h"
#include "runtime/stage.h"

namespace kh {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kW = 800, kH = 480;
constexpr int kRoomScale = 3;        // the room is drawn this many times the design size before it is cut
constexpr int kSettle = 700;         // ms after a goto before a shot: items land, doors finish moving
constexpr int kCropW = 600, kCropH = kH;  // the cut-out is scaled to fit this box
constexpr int kThumbW = 400, kThumbH = 240;
// Scene art stops at the inventory column; the close-up is shown and compared up to it.
constexpr int kSceneW = static_cast<int>(kColumnX);

// The level state a sheet can show; the label and the engine's bookkeeping are left out.
const char* const kStateKeys[] = {"t", "h", "seen_c", "code_c", "door", "inventory", "slotText", "groups", "tiles"};

struct Image {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;  // premultiplied ARGB32, w a row
  bool operator==(const Image& o) const { return w == o.w && h == o.h && px == o.px; }
};

// The shell's option bar stands over every scene and greys out on the win page; it is left out when two shots
// of a pair are compared, so only the scene's own pixels make a new sheet.
constexpr Rect kOptionBar{6, 402, 312, 72};

// `im` with the option bar's pixels cleared; `scale` output pixels a design unit, (x0, y0) the design point of its
// first pixel.
Image withoutBar(Image im, double scale, double x0 = 0, double y0 = 0) {
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x)
      if (kOptionBar.contains({x0 + (x + 0.5) / scale, y0 + (y + 0.5) / scale})) im.px[std::size_t(y) * im.w + x] = 0;
  return im;
}

cairo_surface_t* surfaceOf(Image& im) {
  return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(im.px.data()), CAIRO_FORMAT_ARGB32,
                                             im.w, im.h, im.w * 4);
}

// One headless game driven line by line.
struct Game {
  std::ostringstream out;
  std::unique_ptr<Driver> driver;
  explicit Game(const std::string& data) {
    fs::remove_all(data);
    AppOptions opts;
    opts.dataDir = data;
    driver = std::make_unique<Driver>(gameFactory(), opts, out);
  }
  bool run(const std::string& line) {
    out.str("");
    return driver->runLine(line);
  }
  std::string said() {
    std::string s = out.str();
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1);
  }
  json level() {
    if (!run("dump")) return nullptr;
    json j = json::parse(said(), nullptr, false);
    if (j.is_discarded() || !j["level"].is_object() || !j["level"]["labels"].is_object()) return nullptr;
    return j["level"];
  }
  Stage& stage() { return driver->stage(); }
};

Image shoot(Renderer& r, Stage& stage, int width = 0) {
  r.render(stage, true);
  Image im;
  im.w = width ? width : r.width(), im.h = r.height();
  im.px.resize(std::size_t(im.w) * im.h);
  const auto* src = reinterpret_cast<const unsigned char*>(r.pixels());
  for (int y = 0; y < im.h; ++y)
    std::copy_n(reinterpret_cast<const std::uint32_t*>(src + std::size_t(y) * r.stride()), im.w,
                im.px.data() + std::size_t(y) * im.w);
  return im;
}

Clip* findNamed(Clip& c, const std::string& name) {
  if (c.name() == name) return &c;
  for (auto& k : c.children())
    if (Clip* r = findNamed(*k, name)) return r;
  return nullptr;
}

// A zoom spot is see-through itself (alpha 0) but takes taps while it and its parents are visible.
bool shown(const Clip* c) {
  for (const Clip* up = c; up; up = up->parent())
    if (!up->visible() || (up != c && up->alpha() <= 0)) return false;
  return true;
}

struct Spot {
  std::string name;  // pMcN
  std::string zoom;  // sN
  Rect bounds;       // design coordinates
};

// The zoom spots on display in the scene now shown whose close-up is a label of the level.
std::vector<Spot> spotsOf(Clip& gameMc, const json& labels) {
  std::vector<Spot> out;
  std::function<void(Clip&)> walk = [&](Clip& c) {
    const std::string& n = c.name();
    if (n.size() > 3 && n.compare(0, 3, "pMc") == 0 && labels.contains("s" + n.substr(3)) && shown(&c)) {
      Rect b = c.stageBounds();
      if (!b.empty()) out.push_back({n, "s" + n.substr(3), b});
    }
    for (auto& k : c.children()) walk(*k);
  };
  walk(gameMc);
  return out;
}

// A scene a sheet shows: not one of the engine's own pages, nor an inner window.
bool isScene(const std::string& label, const json& frame) {
  if (!frame.is_number_integer()) return false;
  for (auto [fixed, f] : fixedLabels())
    if (label == fixed) return false;
  return frameSpan(frame.get<int>()).script != FrameScript::InnerWindow;
}

json stateOf(const json& level) {
  json s = json::object();
  for (const char* k : kStateKeys)
    if (level.contains(k)) s[k] = level[k];
  return s;
}

// What changed between two states, in a few words: "t +6; door +1".
std::string changes(const json& before, const json& after) {
  std::string out;
  auto add = [&](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
  for (const char* k : {"t", "h", "seen_c", "code_c", "door"}) {
    std::set<int> a, b;
    if (before.contains(k))
      for (auto& v : before[k]) a.insert(v.get<int>());
    if (after.contains(k))
      for (auto& v : after[k]) b.insert(v.get<int>());
    std::string d;
    for (int v : b)
      if (!a.count(v)) d += " +" + std::to_string(v);
    for (int v : a)
      if (!b.count(v)) d += " -" + std::to_string(v);
    if (!d.empty()) add(k + d);
  }
  for (const char* k : {"inventory", "groups", "tiles"})
    if (before.value(k, json()) != after.value(k, json())) add(std::string(k) + " changed");
  return out;
}

std::string fileWord(const std::string& s) {
  std::string out;
  for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '-';
  while (out.find("--") != std::string::npos) out.erase(out.find("--"), 1);
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

bool isAction(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::string w;
  in >> w;
  return w == "tap" || w == "press" || w == "drag" || w == "key";
}

// One point of the playthrough where the state changed: how many of the played lines reach it, and why.
struct StatePoint {
  std::size_t lines = 0;
  std::string after;   // the action that brought it ("start" for the first)
  std::string change;  // what changed
  int scriptLine = 0;  // the playthrough's line the next action stands on
};

void text(cairo_t* cr, double x, double y, double size, const std::string& s, bool bold = false) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
}

// The sheet: a caption; the whole view small with the spot outlined; the spot's part of the view scaled up;
// the close-up at its own size.
bool writeSheet(const std::string& path, Image room, const Rect& spot, Image zoom, const std::string& title,
                const std::vector<std::string>& notes) {
  const int pad = 16, top = 44;
  const int W = pad + kThumbW + pad + kCropW + pad + kSceneW + pad, H = top + kH + pad;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
  text(cr, pad, 29, 18, title, true);

  cairo_surface_t* rs = surfaceOf(room);
  cairo_surface_t* zs = surfaceOf(zoom);
  const double s = double(room.w) / kW;  // room pixels per design unit
  // Whole view, small, with the spot outlined.
  cairo_save(cr);
  cairo_translate(cr, pad, top);
  cairo_scale(cr, double(kThumbW) / room.w, double(kThumbH) / room.h);
  cairo_set_source_surface(cr, rs, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 1, 0.25, 0.2);
  cairo_set_line_width(cr, 2);
  const double ts = double(kThumbW) / kW;
  cairo_rectangle(cr, pad + spot.x * ts, top + spot.y * ts, spot.w * ts, spot.h * ts);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  double ny = top + kThumbH + 26;
  for (auto& n : notes) {
    text(cr, pad, ny, 13, n);
    ny += 20;
  }
  // The spot's part, cut from the view (clipped to the design area) and scaled to fit its box.
  Rect c = spot;
  c.w = std::min(c.right(), double(kW)) - std::max(c.x, 0.0);
  c.h = std::min(c.bottom(), double(kH)) - std::max(c.y, 0.0);
  c.x = std::max(c.x, 0.0), c.y = std::max(c.y, 0.0);
  if (c.w > 0 && c.h > 0) {
    double fit = std::min(kCropW / c.w, kCropH / c.h);
    double dw = c.w * fit, dh = c.h * fit;
    double x0 = pad + kThumbW + pad + (kCropW - dw) / 2, y0 = top + (kCropH - dh) / 2;
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, dw, dh);
    cairo_clip(cr);
    cairo_translate(cr, x0, y0);
    cairo_scale(cr, fit / s, fit / s);
    cairo_set_source_surface(cr, rs, -c.x * s, -c.y * s);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // The close-up.
  cairo_set_source_surface(cr, zs, pad + kThumbW + pad + kCropW + pad, top);
  cairo_paint(cr);

  cairo_destroy(cr);
  cairo_surface_destroy(rs);
  cairo_surface_destroy(zs);
  bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(sheet);
  return ok;
}

std::map<std::string, std::string> sceneTitles(const fs::path& hints) {
  std::map<std::string, std::string> out;
  std::ifstream in(hints);
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j["pages"].is_array()) return out;
  for (auto& p : j["pages"])
    if (p.is_object() && p.value("label", json()).is_string() && p.value("title", json()).is_string())
      out[p["label"].get<std::string>()] = p["title"].get<std::string>();
  return out;
}

// The hint pages beside a document: level-N.json has hints-N.json.
std::string hintsName(const std::string& document) {
  std::string d = document;
  if (d.rfind("level-", 0) == 0) d.replace(0, 6, "hints-");
  return d;
}

class LevelSheets {
 public:
  LevelSheets(const LevelIndex& index, const LevelEntry& e, fs::path out, std::string data)
      : entry_(e), out_(std::move(out)), data_(std::move(data)),
        titles_(sceneTitles(index.folderOf(e) / hintsName(e.document))) {}

  bool run(const fs::path& script) {
    std::ifstream in(script);
    if (!in) {
      std::cerr << "sheets: cannot read " << script.string() << "\n";
      return false;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Play it once, noting where the state changes; the played lines (with the dumps that looked) are what a
    // second game replays to stand at the same point.
    std::vector<StatePoint> points;
    {
      Game g(data_ + "-walk");
      json last;
      std::string lastAction = "start";
      bool won = false;
      // Only in play: on a scene, or on the win page (the solved state), and not past it.
      auto look = [&](int scriptLine) {
        played_.push_back("dump");
        json level = g.level();
        if (level.is_null() || !level["label"].is_string()) return;
        const std::string label = level["label"].get<std::string>();
        won = label == "gover";
        if (!won && !isScene(label, level["labels"].value(label, json()))) return;
        json now = stateOf(level);
        if (now == last) return;
        std::string change = last.is_null() ? std::string("the first state") : changes(last, now);
        if (won) change += change.empty() ? "the win page" : "; the win page";
        points.push_back({played_.size(), last.is_null() ? std::string("start") : lastAction, change, scriptLine});
        last = now;
      };
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isAction(lines[i])) look(int(i) + 1);
        if (won) break;
        played_.push_back(lines[i]);
        if (!g.run(lines[i])) {
          std::cerr << "sheets: " << script.string() << ":" << i + 1 << ": " << g.said() << "\n";
          break;
        }
        if (isAction(lines[i])) lastAction = lines[i].substr(0, lines[i].find('#'));
      }
      if (!won) look(int(lines.size()));
    }
    std::ofstream states(out_ / (entry_.folder + "_states.txt"));
    bool ok = true;
    for (std::size_t k = 0; k < points.size(); ++k) {
      char num[24];
      std::snprintf(num, sizeof num, "%02zu", k);
      states << num << "  line " << points[k].scriptLine << "  after " << points[k].after << "  ("
             << points[k].change << ")\n";
      ok = shootState(points[k], num) && ok;
    }
    std::cout << "sheets: level " << entry_.button << " (" << entry_.folder << "): " << points.size() << " states, "
              << written_ << " sheets\n";
    return ok;
  }

 private:
  bool shootState(const StatePoint& p, const std::string& num) {
    Game g(data_ + "-shot");
    for (std::size_t i = 0; i < p.lines; ++i)
      if (!g.run(played_[i])) {
        std::cerr << "sheets: level " << entry_.folder << ": replay stopped at \"" << played_[i] << "\": " << g.said()
                  << "\n";
        return false;
      }
    json level = g.level();
    if (level.is_null()) return true;
    const json labels = level["labels"];
    Clip* gameMc = findNamed(g.stage().root(), "gameMc");
    if (!gameMc) return true;
    Renderer big(kW * kRoomScale, kH * kRoomScale), small(kW, kH);
    big.setThreads(1), small.setThreads(1);
    struct View {
      std::string label;
      Image image;
      std::vector<Spot> spots;
    };
    std::vector<View> views;
    std::set<std::string> zooms;
    // Brought back to a scene from the win page, the scene keeps the pause overlay of the pages; it is not
    // part of the scene, so it is put away for the shot.
    auto goTo = [&](const std::string& label) {
      if (!g.run("goto " + label) || !g.run("wait " + std::to_string(kSettle))) return false;
      if (Clip* pause = findNamed(*gameMc, "pauseBg"); pause && pause->visible()) pause->setVisible(false);
      return true;
    };
    for (auto& [label, frame] : labels.items()) {
      if (!isScene(label, frame)) continue;
      if (!goTo(label)) continue;
      auto spots = spotsOf(*gameMc, labels);
      if (spots.empty()) continue;
      for (auto& s : spots) zooms.insert(s.zoom);
      views.push_back({label, shoot(big, g.stage()), std::move(spots)});
    }
    std::map<std::string, Image> closeUps;
    for (auto& z : zooms)
      if (goTo(z)) closeUps[z] = shoot(small, g.stage(), kSceneW);
    bool ok = true;
    for (auto& v : views)
      for (auto& s : v.spots) {
        auto z = closeUps.find(s.zoom);
        if (z == closeUps.end()) continue;
        const std::string pair = v.label + "_to_" + s.zoom;
        // The pair as it looks now: its cut-out and its close-up.
        Image cut;
        int x0 = std::clamp(int(std::floor(s.bounds.x * kRoomScale)), 0, v.image.w);
        int x1 = std::clamp(int(std::ceil(s.bounds.right() * kRoomScale)), 0, v.image.w);
        int y0 = std::clamp(int(std::floor(s.bounds.y * kRoomScale)), 0, v.image.h);
        int y1 = std::clamp(int(std::ceil(s.bounds.bottom() * kRoomScale)), 0, v.image.h);
        cut.w = x1 - x0, cut.h = y1 - y0;
        for (int y = y0; y < y1; ++y)
          cut.px.insert(cut.px.end(), v.image.px.begin() + std::ptrdiff_t(y) * v.image.w + x0,
                        v.image.px.begin() + std::ptrdiff_t(y) * v.image.w + x1);
        Image cutSeen = withoutBar(std::move(cut), kRoomScale, x0 / double(kRoomScale), y0 / double(kRoomScale));
        Image zoomSeen = withoutBar(z->second, 1);
        auto& seen = last_[pair];
        if (seen.first == cutSeen && seen.second == zoomSeen) continue;
        seen = {std::move(cutSeen), std::move(zoomSeen)};
        std::string name = entry_.folder + "_" + pair + "_" + num + "_" +
                           (p.after == "start" ? std::string("start") : "after-" + fileWord(p.after)) + ".png";
        auto title = [&](const std::string& l) {
          auto t = titles_.find(l);
          return t == titles_.end() ? l : l + " \"" + t->second + "\"";
        };
        std::string head = "Level " + std::to_string(entry_.button) + " (" + entry_.folder + ")   " +
                           title(v.label) + "  ->  " + title(s.zoom) + "   state " + num;
        std::vector<std::string> notes = {"spot " + s.name + "  [" + std::to_string(int(s.bounds.x)) + ", " +
                                              std::to_string(int(s.bounds.y)) + ", " + std::to_string(int(s.bounds.w)) +
                                              " x " + std::to_string(int(s.bounds.h)) + "]",
                                          "after: " + p.after, "playthrough line " + std::to_string(p.scriptLine)};
        // The change, wrapped to the thumbnail's width.
        std::string rest = p.change;
        while (!rest.empty()) {
          std::size_t cutAt = rest.size() <= 48 ? rest.size() : rest.rfind(' ', 48);
          if (cutAt == std::string::npos || cutAt == 0) cutAt = std::min<std::size_t>(48, rest.size());
          notes.push_back(rest.substr(0, cutAt));
          rest.erase(0, cutAt);
          rest.erase(0, rest.find_first_not_of(' ') == std::string::npos ? rest.size() : rest.find_first_not_of(' '));
        }
        if (writeSheet((out_ / name).string(), v.image, s.bounds, z->second, head, notes)) {
          ++written_;
        } else {
          std::cerr << "sheets: cannot write " << (out_ / name).string() << "\n";
          ok = false;
        }
      }
    return ok;
  }

  LevelEntry entry_;
  fs::path out_;
  std::string data_;
  std::map<std::string, std::string> titles_;
  std::vector<std::string> played_;
  std::map<std::string, std::pair<Image, Image>> last_;  // per pair, the cut-out and close-up last written, barless
  int written_ = 0;
};

}  // namespace

int makeSheets(const fs::path& outDir, const std::vector<std::string>& only) {
  std::string error;
  auto index = readLevelIndex(shippedLevelIndex(), error);
  if (!index) {
    std::cerr << "sheets: " << error << "\n";
    return 1;
  }
  std::set<std::string> wanted(only.begin(), only.end()), matched;
  fs::create_directories(outDir);
  const std::string data = (outDir / ".data").string();
  bool ok = true;
  for (const LevelEntry& e : index->distinctLevels()) {
    std::string button = std::to_string(e.button);
    if (!wanted.empty() && !wanted.count(e.folder) && !wanted.count(button)) continue;
    matched.insert(e.folder), matched.insert(button);
    LevelSheets sheets(*index, e, outDir, data);
    ok = sheets.run(index->folderOf(e) / "playthrough.khs") && ok;
  }
  for (auto& w : wanted)
    if (!matched.count(w)) {
      std::cerr << "sheets: no level \"" << w << "\" in the level index\n";
      ok = false;
    }
  for (const char* s : {"-walk", "-shot"}) fs::remove_all(data + s);
  return ok ? 0 : 1;
}

}  // namespace kh
