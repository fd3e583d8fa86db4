// A TrueType font usable at any pixel size, with UTF-8 text measuring, line wrapping
// and layout into glyph quads over a glyph atlas texture.
//
// A "pixel size" is the distance from the font's ascender to its descender in screen
// pixels. Measuring and layout work in every mode (headless UI layout depends on them);
// the atlas texture is filled on the CPU on demand, one atlas per integer pixel size,
// and the renderer uploads it like any other texture. An atlas starts small and is
// replaced by one twice the size when a glyph does not fit; the texture an earlier
// Layout returned stays valid to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace ws {

class Texture;

// Where text sits inside its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// One glyph placed on screen: pixels (bottom-left origin, y up) and the atlas UVs.
struct GlyphQuad {
  Rect screen;
  Rect uv;
};

class Font {
 public:
  // DejaVu Sans from the system font folder; loaded once and shared. Never null: when
  // the file is missing an error is logged once and a font without glyphs is returned
  // (text measures as zero width and draws nothing).
  static std::shared_ptr<Font> Default();
  // Returns nullptr and sets `error` when the file cannot be read or is not a font.
  static std::shared_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
  ~Font();

  const std::string& name() const { return name_; }

  // Line metrics at `pixelSize`, in pixels. Descent is negative (below the baseline).
  float Ascent(float pixelSize) const;
  float Descent(float pixelSize) const;
  float LineHeight(float pixelSize) const;  // baseline to baseline, with line gap

  // Advance width of the widest line ('\n' breaks lines), kerning included.
  float MeasureWidth(std::string_view utf8, float pixelSize) const;
  // Width and height of the text block; wraps at word boundaries when wrapWidth > 0.
  Vector2 MeasureText(std::string_view utf8, float pixelSize, float wrapWidth = 0) const;
  // Lines after hard breaks and, when maxWidth > 0, greedy word wrapping (a word wider
  // than maxWidth is broken between characters).
  std::vector<std::string> WrapLines(std::string_view utf8, float pixelSize, float maxWidth) const;

  // Lays the text out inside `rect` (screen pixels) and appends one quad per visible
  // glyph. Returns the atlas the quads sample (nullptr for a font without glyphs).
  Texture* Layout(std::string_view utf8, float pixelSize, const Rect& rect, TextAnchor alignment,
                  bool wrap, std::vector<GlyphQuad>& out) const;

  struct Impl;

 private:
  explicit Font(std::unique_ptr<Impl> impl, std::string name);
  std::unique_ptr<Impl> impl_;
  std::string name_;
};

using FontPtr = std::shared_ptr<Font>;

// Decodes the next code point of `s` at `pos` and advances `pos`; malformed bytes
// yield U+FFFD and advance by one byte.
char32_t NextCodePoint(std::string_view s, size_t& pos);

}  // namespace ws
