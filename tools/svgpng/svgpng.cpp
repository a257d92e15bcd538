// keyhole-svgpng IN.svg OUT.png SIZE: draws an SVG into a SIZE x SIZE PNG (the game's icon at each size).
#include <cstdlib>
#include <iostream>
#include <string>

#include <cairo.h>
#include <librsvg/rsvg.h>

// Loads the SVG, renders it through cairo onto a square in-memory image and saves that as the PNG;
// the exit code is 2 for bad arguments and 1 when reading, drawing or writing fails.
int main(int argc, char** argv) {
  // A wrong argument count gives 0, and so does atoi on text with no leading number, so the range
  // check below catches both; "64px" still reads as 64.
  int size = argc == 4 ? std::atoi(argv[3]) : 0;
  if (size < 1 || size > 4096) {
    std::cerr << "usage: keyhole-svgpng IN.svg OUT.png SIZE (1 to 4096)\n";
    return 2;
  }
  GError* error = nullptr;
  RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &error);
  if (!svg) {
    std::cerr << "keyhole-svgpng: " << argv[1] << ": " << (error ? error->message : "cannot read") << "\n";
    return 1;
  }
  // A new ARGB32 surface starts out transparent, so whatever the SVG leaves unpainted stays
  // see-through in the PNG.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
  cairo_destroy(cr);
  int rc = 0;
  if (!drawn) {
    std::cerr << "keyhole-svgpng: " << argv[1] << ": " << (error ? error->message : "cannot draw") << "\n";
    rc = 1;
  } else if (cairo_surface_write_to_png(surface, argv[2]) != CAIRO_STATUS_SUCCESS) {
    std::cerr << "keyhole-svgpng: cannot write " << argv[2] << "\n";
    rc = 1;
  }
  cairo_surface_destroy(surface);
  g_object_unref(svg);
  if (error) g_error_free(error);
  return rc;
}
