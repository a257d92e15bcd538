#include "render/svg_library.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace kh {

namespace {

// The numbers of an attribute's value ("3", "2 4", "1,0,0,1,5,5").
std::vector<double> numbers(const std::string& v) {
  std::vector<double> out;
  const char* p = v.c_str();
  for (;;) {
    while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (!*p) break;
    char* end = nullptr;
    double d = std::strtod(p, &end);
    if (end == p) break;
    out.push_back(d);
    p = end;
  }
  return out;
}

// Calls `each` with each match of `re` in `text`.
template <typename Each>
void eachMatch(const std::string& text, const std::regex& re, Each each) {
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) each(*it);
}

// Whether every stretch of the file between two '>' and between two quotes is short. std::regex recurses once per
// character a repeat runs over, so a longer stretch (a long path's data) could overflow the stack; such a file is
// not looked into and is drawn whole.
bool shortStretches(const std::string& text) {
  constexpr std::size_t kLongest = 4096;
  std::size_t sinceTag = 0, sinceQuote = 0;
  for (char c : text) {
    sinceTag = c == '>' ? 0 : sinceTag + 1;
    sinceQuote = c == '"' || c == '\'' ? 0 : sinceQuote + 1;
    if (sinceTag > kLongest || sinceQuote > kLongest) return false;
  }
  return true;
}

// How far, in the file's own units, any of its filters carries a pixel (three deviations of the widest blur and
// the longest offset, through the largest scale of its transforms); below 0 when the file has no filters, or
// filters or features whose reach or placement a band could change (other primitives, lengths relative to the
// view box, patterns, nested views), or stretches too long to look into.
double filterReach(const std::string& text) {
  if (text.find("<filter") == std::string::npos || !shortStretches(text)) return -1;
  for (const char* unbounded : {"<pattern", "<symbol", "<image", "<foreignObject"})
    if (text.find(unbounded) != std::string::npos) return -1;
  int views = 0;
  eachMatch(text, std::regex("<svg[\\s>]"), [&](const std::smatch&) { ++views; });
  if (views != 1) return -1;
  static const std::set<std::string> pointwise = {"GaussianBlur", "Offset", "Flood", "Composite", "Merge",
                                                  "MergeNode", "ColorMatrix", "ComponentTransfer", "FuncR",
                                                  "FuncG", "FuncB", "FuncA", "Blend", "DropShadow"};
  bool ok = true;
  eachMatch(text, std::regex("<fe([A-Za-z]+)"), [&](const std::smatch& m) { ok = ok && pointwise.count(m[1].str()); });
  // Lengths in percent: only a gradient's stops and the regions of filters and gradients in their element's own
  // box stay the same in a band.
  bool userSpace = text.find("userSpaceOnUse") != std::string::npos;
  eachMatch(text, std::regex("<([A-Za-z]+)([^>]*)>"), [&](const std::smatch& m) {
    if (m[2].str().find('%') == std::string::npos) return;
    std::string name = m[1].str();
    bool inBox = name == "filter" || name == "linearGradient" || name == "radialGradient";
    ok = ok && (name == "stop" || (inBox && !userSpace));
  });
  eachMatch(text, std::regex("primitiveUnits\\s*=\\s*[\"']objectBoundingBox"), [&](const std::smatch&) { ok = false; });
  if (!ok) return -1;
  double deviation = 0, offset = 0, scale = 1;
  eachMatch(text, std::regex("stdDeviation\\s*=\\s*[\"']([^\"']*)[\"']"), [&](const std::smatch& m) {
    for (double v : numbers(m[1].str())) deviation = std::max(deviation, std::abs(v));
  });
  eachMatch(text, std::regex("\\sd[xy]\\s*=\\s*[\"']([^\"']*)[\"']"), [&](const std::smatch& m) {
    for (double v : numbers(m[1].str())) offset = std::max(offset, std::abs(v));
  });
  eachMatch(text, std::regex("transform\\s*=\\s*[\"']([^\"']*)[\"']"), [&](const std::smatch& t) {
    std::string list = t[1].str();
    if (list.find("skew") != std::string::npos) ok = false;
    eachMatch(list, std::regex("(scale|matrix)\\(([^)]*)\\)"), [&](const std::smatch& m) {
      auto v = numbers(m[2].str());
      double f = 1;
      if (m[1].str() == "scale" && !v.empty()) f = std::max(std::abs(v[0]), std::abs(v.size() > 1 ? v[1] : v[0]));
      else if (v.size() >= 4) f = std::max(std::hypot(v[0], v[1]), std::hypot(v[2], v[3]));
      else ok = false;
      scale *= std::max(1.0, f);
    });
  });
  if (!ok || !std::isfinite(deviation + offset + scale)) return -1;
  return (3 * deviation + offset) * scale;
}

// The file with its outermost view box set to `view` and stretched to its viewport exactly.
std::string withViewBox(const std::string& text, const Rect& view) {
  std::size_t open = text.find("<svg");
  std::size_t close = text.find('>', open);
  std::string tag = text.substr(open, close - open);
  tag = std::regex_replace(tag, std::regex("\\s(viewBox|preserveAspectRatio)\\s*=\\s*[\"'][^\"']*[\"']"), "");
  char box[200];
  std::snprintf(box, sizeof box, " viewBox=\"%.17g %.17g %.17g %.17g\" preserveAspectRatio=\"none\"", view.x, view.y,
                view.w, view.h);
  tag.insert(4, box);
  return text.substr(0, open) + tag + text.substr(close);
}

}  // namespace

SvgLibrary::~SvgLibrary() {
  for (auto& [path, e] : files_)
    if (e.handle) g_object_unref(e.handle);
}

SvgLibrary::Entry& SvgLibrary::load(const std::string& path) {
  auto [it, fresh] = files_.try_emplace(path);
  Entry& e = it->second;
  e.used = true;
  if (!fresh) return e;
  GError* err = nullptr;
  e.handle = rsvg_handle_new_from_file(path.c_str(), &err);
  if (!e.handle) {
    fail(e, path, err ? err->message : "unreadable");
    if (err) g_error_free(err);
    return e;
  }
  gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(e.handle, &hasW, &w, &hasH, &h, &hasBox, &viewBox);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (hasBox && viewBox.width > 0 && viewBox.height > 0) {
    e.reach = filterReach(text.str());
    if (e.reach >= 0) {
      e.text = text.str();
      e.viewBox = {viewBox.x, viewBox.y, viewBox.width, viewBox.height};
    }
  }
  return e;
}

bool SvgLibrary::drawInBands(cairo_surface_t* target, const Matrix& m, const std::string& path, const Rect& box) {
  Entry& e = load(path);
  if (!e.handle || e.reach < 0 || m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
  int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  const Rect& view = e.viewBox;
  // The file's units to the target's pixels: x = tx + sx * (u - view.x), likewise y.
  double sx = m.a * box.w / view.w, sy = m.d * box.h / view.h;
  double tx = m.a * box.x + m.tx, ty = m.d * box.y + m.ty;
  int margin = int(std::ceil(e.reach * std::max(sx, sy))) + 2;
  int rows = std::max((height + 3) / 4, 2 * margin);
  if (rows + 2 * margin > height * 3 / 4) return false;
  cairo_surface_flush(target);
  unsigned char* to = cairo_image_surface_get_data(target);
  int toStride = cairo_image_surface_get_stride(target);
  GFile* base = g_file_new_for_path(path.c_str());
  bool ok = true;
  for (int y = 0; y < height && ok; y += rows) {
    int n = std::min(rows, height - y);
    int top = std::max(0, y - margin), bottom = std::min(height, y + n + margin);
    // The band's part of the picture, in the file's units.
    double v0 = std::max(view.y, view.y + (top - ty) / sy), v1 = std::min(view.bottom(), view.y + (bottom - ty) / sy);
    if (!(v1 > v0)) continue;
    std::string text = withViewBox(e.text, {view.x, v0, view.w, v1 - v0});
    GInputStream* stream = g_memory_input_stream_new_from_data(text.data(), gssize(text.size()), nullptr);
    GError* err = nullptr;
    RsvgHandle* band = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &err);
    g_object_unref(stream);
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, bottom - top);
    if (band && cairo_surface_status(pixels) == CAIRO_STATUS_SUCCESS) {
      cairo_t* cr = cairo_create(pixels);
      cairo_translate(cr, tx, ty + sy * (v0 - view.y) - top);
      cairo_scale(cr, sx, sy);
      RsvgRectangle viewport{0, 0, view.w, v1 - v0};
      ok = rsvg_handle_render_document(band, cr, &viewport, &err);
      cairo_destroy(cr);
      cairo_surface_flush(pixels);
      const unsigned char* from = cairo_image_surface_get_data(pixels);
      int fromStride = cairo_image_surface_get_stride(pixels);
      for (int r = y; r < y + n && ok; ++r)
        std::memcpy(to + std::ptrdiff_t(r) * toStride, from + std::ptrdiff_t(r - top) * fromStride,
                    std::size_t(width) * 4);
    } else {
      ok = false;
    }
    cairo_surface_destroy(pixels);
    if (band) g_object_unref(band);
    if (err) g_error_free(err);
  }
  g_object_unref(base);
  // A band that failed leaves nothing, so the picture may be drawn whole instead.
  if (!ok) std::memset(to, 0, std::size_t(toStride) * std::size_t(height));
  cairo_surface_mark_dirty(target);
  return ok;
}

void SvgLibrary::fail(Entry& e, const std::string& path, const std::string& why) {
  // A render error arrives with a live handle, a parse error with a null one.
  if (e.handle) g_object_unref(e.handle);
  e.handle = nullptr;
  if (log_) log_("render: cannot draw art " + path + ": " + why);
}

bool SvgLibrary::draw(cairo_t* cr, const std::string& path, const Rect& box) {
  Entry& e = load(path);
  if (!e.handle) return false;
  gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(e.handle, &hasW, &w, &hasH, &h, &hasBox, &viewBox);
  double iw = 0, ih = 0;
  // The viewBox wins over width and height: a 200 x 100 viewBox in a 50 x 50 box scales by 0.25
  // and 0.5.
  if (hasBox) {
    iw = viewBox.width;
    ih = viewBox.height;
  } else if (!rsvg_handle_get_intrinsic_size_in_pixels(e.handle, &iw, &ih)) {
    iw = ih = 0;
  }
  cairo_save(cr);
  RsvgRectangle viewport{box.x, box.y, box.w, box.h};
  if (iw > 0 && ih > 0) {
    // Lay the picture out at its own size, then stretch that to the box.
    cairo_translate(cr, box.x, box.y);
    cairo_scale(cr, box.w / iw, box.h / ih);
    viewport = {0, 0, iw, ih};
  }
  GError* err = nullptr;
  bool ok = rsvg_handle_render_document(e.handle, cr, &viewport, &err);
  cairo_restore(cr);
  if (!ok) {
    fail(e, path, err ? err->message : "cannot render");
    if (err) g_error_free(err);
  }
  return ok;
}

void SvgLibrary::sweep() {
  for (auto it = files_.begin(); it != files_.end();) {
    // Failed files stay remembered so they are logged only once.
    if (!it->second.used && it->second.handle) {
      g_object_unref(it->second.handle);
      it = files_.erase(it);
    } else {
      // Clearing the mark means a handle goes at the next sweep unless it is drawn before then.
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace kh
