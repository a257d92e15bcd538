// What a clip draws at its own origin, beneath its children: an SVG picture, a plain shape or a text field.
// The renderer rasterises each art once per output scale and caches it by identity and version.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/geometry.h"

namespace kh {

// 0xAARRGGBB
using Color = std::uint32_t;

class Art {
 public:
  enum class Kind { Svg, Shape, Text };
  virtual ~Art() = default;
  virtual Kind kind() const = 0;
  // Area covered, in the owning clip's coordinates; also the area that takes pointer input.
  virtual Rect bounds() const = 0;
  // Bumped on every change so cached rasters are redrawn.
  std::uint64_t version() const { return version_; }

 protected:
  void changed() { ++version_; }

 private:
  std::uint64_t version_ = 1;
};

// An SVG file drawn into `box` (design units), stretched to fill it.
class SvgArt : public Art {
 public:
  SvgArt(std::string path, Rect box) : path_(std::move(path)), box_(box) {}
  Kind kind() const override { return Kind::Svg; }
  Rect bounds() const override { return box_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  Rect box_;
};

class ShapeArt : public Art {
 public:
  enum class Form { Rect, RoundRect, Ellipse };
  struct Style {
    Form form = Form::Rect;
    Color fill = 0xff808080;
    Color stroke = 0;  // transparent: no outline
    double strokeWidth = 0;
    double radius = 0;  // corners of a RoundRect
  };
  ShapeArt(Rect box, Style style) : box_(box), style_(style) {}
  Kind kind() const override { return Kind::Shape; }
  Rect bounds() const override { return box_; }
  const Style& style() const { return style_; }
  void setFill(Color c) {
    style_.fill = c;
    changed();
  }

 private:
  Rect box_;
  Style style_;
};

// A text field: one or more lines laid out in `box` with DejaVu Sans.
class TextArt : public Art {
 public:
  enum class Align { Left, Center, Right };
  struct Style {
    double size = 18;
    Color color = 0xff000000;
    Align align = Align::Left;
    bool bold = false;
    bool wrap = true;
  };
  TextArt(Rect box, std::string text, Style style) : box_(box), text_(std::move(text)), style_(style) {}
  Kind kind() const override { return Kind::Text; }
  Rect bounds() const override { return box_; }
  const std::string& text() const { return text_; }
  void setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    changed();
  }
  const Style& style() const { return style_; }

 private:
  Rect box_;
  std::string text_;
  Style style_;
};

using ArtPtr = std::shared_ptr<Art>;

}  // namespace kh
