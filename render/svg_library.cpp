/*
 * Keeps one parsed handle per SVG path and renders it stretched to a box. A draw goes through
 * load, which marks the entry as used and parses the file only when the path is new. A parse or
 * render error ends in fail, which leaves a null handle, so later draws return false without
 * touching the file again. The marks tell sweep which handles to release.
 */
#include "render/svg_library.h"

#include <librsvg/rsvg.h>

namespace kh {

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
  }
  return e;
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
