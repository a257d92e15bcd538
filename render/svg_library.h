// Parsed SVG files by path, shared by every SvgArt that shows the same file. A file that fails to load is
// logged once and remembered as failed.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "runtime/geometry.h"
#include "runtime/services.h"

typedef struct _RsvgHandle RsvgHandle;

namespace kh {

class SvgLibrary {
 public:
  SvgLibrary() = default;
  ~SvgLibrary();
  SvgLibrary(const SvgLibrary&) = delete;
  SvgLibrary& operator=(const SvgLibrary&) = delete;

  void setLog(LogFn log) { log_ = std::move(log); }
  // Draws the file stretched to fill `box` (design units); false when it cannot be loaded or drawn.
  bool draw(cairo_t* cr, const std::string& path, const Rect& box);
  // Draws the file stretched to fill `box` into `target` through `m` (design units to the target's pixels,
  // upright) band by band, when it has filters: librsvg makes several surfaces of the whole picture's size for
  // each filter, so a big picture drawn whole needs many times its own memory; a band needs only the band's.
  // Each band is drawn with a margin of the widest reach of the file's filters, so its pixels differ from
  // drawing it whole by at most a step of rounding. False (nothing drawn) when the file has no filters, its
  // filters cannot be bounded, or bands would not save memory; then draw it whole.
  bool drawInBands(cairo_surface_t* target, const Matrix& m, const std::string& path, const Rect& box);
  // Forgets parsed files not drawn since the last call.
  void sweep();

 private:
  struct Entry {
    RsvgHandle* handle = nullptr;  // null: failed
    bool used = true;
    // Files with filters that bands may draw: the text (a band's document is the file with its view box
    // narrowed to the band), the view box, and how far (in the file's units) a filter reaches from a pixel.
    std::string text;
    double reach = -1;  // below 0: not drawn in bands
    Rect viewBox;
  };
  Entry& load(const std::string& path);
  void fail(Entry& e, const std::string& path, const std::string& why);

  std::unordered_map<std::string, Entry> files_;
  LogFn log_;
};

}  // namespace kh
