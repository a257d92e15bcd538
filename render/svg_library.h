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
  // Forgets parsed files not drawn since the last call.
  void sweep();

 private:
  struct Entry {
    RsvgHandle* handle = nullptr;  // null: failed
    bool used = true;
  };
  Entry& load(const std::string& path);
  void fail(Entry& e, const std::string& path, const std::string& why);

  std::unordered_map<std::string, Entry> files_;
  LogFn log_;
};

}  // namespace kh
