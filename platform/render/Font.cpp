#include "platform/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"

namespace ws {

namespace {
constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }
}  // namespace

char32_t NextCodePoint(std::string_view s, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = byte(pos);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || pos + extra >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += extra + 1;
  return cp;
}

// Glyphs of one integer pixel size, rasterised into one atlas on demand with a shelf
// packer. Texels are white with the coverage in alpha. The atlas starts with room for a
// dozen glyphs and doubles (height, then width) when one does not fit, so a size used
// for a few words costs kilobytes, not the megabytes of an atlas made for every glyph.
struct GlyphAtlas {
  struct Glyph {
    bool packed = false;             // has a place in the atlas (false: invisible or no room)
    int x = 0, y = 0, w = 0, h = 0;  // atlas texels (bottom-left origin)
    float offsetX = 0, offsetY = 0;  // bitmap corner from the pen, pixels, y up
  };
  static constexpr int kMaxSide = 2048;
  std::shared_ptr<Texture> texture;
  // Outgrown textures, kept to the end of the frame that outgrew them: quads laid out
  // earlier in that frame still sample them.
  std::vector<std::shared_ptr<Texture>> outgrown;
  int64_t outgrownInFrame = -1;
  std::unordered_map<int, Glyph> glyphs;  // by glyph index
  int shelfX = 1, shelfY = 1, shelfHeight = 0;
  bool warnedFull = false;

  // A texture twice the height (or, when as high as wide, twice the width) with the
  // glyphs where they were; false at the largest size.
  bool Grow() {
    const Texture& old = *texture;
    int w = old.width(), h = old.height();
    if (h < w)
      h *= 2;
    else if (w < kMaxSide)
      w *= 2;
    else
      return false;
    auto grown = Texture::Create(w, h, Color::Clear());
    grown->name = old.name;
    grown->wrapMode = old.wrapMode;
    std::vector<Color32> texels(grown->pixels().begin(), grown->pixels().end());
    for (int row = 0; row < old.height(); ++row)
      std::copy_n(old.pixels().begin() + static_cast<size_t>(row) * old.width(), old.width(),
                  texels.begin() + static_cast<size_t>(row) * w);
    grown->SetPixels32(texels);
    grown->Apply();
    if (outgrownInFrame != Time::frameCount()) outgrown.clear();
    outgrownInFrame = Time::frameCount();
    outgrown.push_back(std::move(texture));
    texture = std::move(grown);
    return true;
  }
};

struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool valid = false;
  int ascent = 0, descent = 0, lineGap = 0;
  std::unordered_map<char32_t, int> glyphIndex;
  std::map<int, GlyphAtlas> atlases;  // by pixel size

  float Scale(float px) const { return valid ? stbtt_ScaleForPixelHeight(&info, px) : 0; }
  int Index(char32_t cp) {
    auto it = glyphIndex.find(cp);
    if (it != glyphIndex.end()) return it->second;
    int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    if (g == 0 && cp != 0xFFFD) g = stbtt_FindGlyphIndex(&info, 0xFFFD);
    glyphIndex.emplace(cp, g);
    return g;
  }
  float Advance(int glyph, float scale) const {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &adv, &lsb);
    return adv * scale;
  }
  float Kern(int a, int b, float scale) const {
    return a < 0 ? 0 : stbtt_GetGlyphKernAdvance(&info, a, b) * scale;
  }
  // Width of a single line (no '\n' inside).
  float LineWidth(std::string_view line, float px) {
    if (!valid) return 0;
    float scale = Scale(px), w = 0;
    int prev = -1;
    for (size_t pos = 0; pos < line.size();) {
      int g = Index(NextCodePoint(line, pos));
      w += Kern(prev, g, scale) + Advance(g, scale);
      prev = g;
    }
    return w;
  }
  GlyphAtlas& Atlas(int px) {
    auto it = atlases.find(px);
    if (it != atlases.end()) return it->second;
    GlyphAtlas& a = atlases[px];
    int side = 64;
    while (side < px * 2 && side < GlyphAtlas::kMaxSide) side *= 2;
    a.texture = Texture::Create(side, side, Color::Clear());
    a.texture->name = "glyph atlas " + std::to_string(px) + "px";
    a.texture->wrapMode = TextureWrapMode::Clamp;
    a.texture->Apply();
    return a;
  }
  const GlyphAtlas::Glyph& Rasterise(GlyphAtlas& atlas, int glyph, int px) {
    auto it = atlas.glyphs.find(glyph);
    if (it != atlas.glyphs.end()) return it->second;
    GlyphAtlas::Glyph& out = atlas.glyphs[glyph];
    float scale = Scale(static_cast<float>(px));
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return out;
    // On the current shelf, else on a new one above it; the atlas grows until it fits.
    for (;;) {
      const int width = atlas.texture->width(), height = atlas.texture->height();
      const bool onShelf = atlas.shelfX + w + 1 <= width;
      const int y = onShelf ? atlas.shelfY : atlas.shelfY + atlas.shelfHeight + 1;
      if (w + 2 <= width && y + h + 1 <= height) {
        if (!onShelf) {
          atlas.shelfX = 1;
          atlas.shelfY = y;
          atlas.shelfHeight = 0;
        }
        break;
      }
      if (!atlas.Grow()) {
        if (!atlas.warnedFull)
          Log::Warning("Font: glyph atlas full at " + std::to_string(px) + " px");
        atlas.warnedFull = true;
        return out;
      }
    }
    Texture& tex = *atlas.texture;
    std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
    stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, glyph);
    // The bitmap's first row is the glyph's top; the atlas keeps rows bottom-up, so
    // the shelf is filled top-down from its own top edge.
    int ax = atlas.shelfX, ay = atlas.shelfY;
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col)
        tex.SetPixel32(ax + col, ay + (h - 1 - row), {255, 255, 255, bitmap[row * w + col]});
    tex.Apply();
    out = {true, ax, ay, w, h, static_cast<float>(x0), static_cast<float>(-y1)};
    atlas.shelfX += w + 1;
    atlas.shelfHeight = std::max(atlas.shelfHeight, h);
    return out;
  }
};

Font::Font(std::unique_ptr<Impl> impl, std::string name)
    : impl_(std::move(impl)), name_(std::move(name)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open font " + path;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    if (error) *error = "not a TrueType font: " + path;
    return nullptr;
  }
  impl->valid = true;
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  std::string name = path.substr(path.find_last_of('/') + 1);
  return std::shared_ptr<Font>(new Font(std::move(impl), name));
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    std::string error;
    auto f = Load(kDefaultFontPath, &error);
    if (f) return f;
    Log::Error("Font: " + error + "; text will not be drawn");
    return std::shared_ptr<Font>(new Font(std::make_unique<Impl>(), "missing"));
  }();
  return font;
}

float Font::Ascent(float px) const { return impl_->ascent * impl_->Scale(px); }
float Font::Descent(float px) const { return impl_->descent * impl_->Scale(px); }
float Font::LineHeight(float px) const {
  return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(px);
}

float Font::MeasureWidth(std::string_view text, float px) const {
  float widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    widest = std::max(widest, impl_->LineWidth(text.substr(start, end - start), px));
    start = end + 1;
  }
  return widest;
}

std::vector<std::string> Font::WrapLines(std::string_view text, float px, float maxWidth) const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    start = end + 1;
    if (maxWidth <= 0 || impl_->LineWidth(para, px) <= maxWidth) {
      lines.emplace_back(para);
      continue;
    }
    // Greedy: take words while they fit; a word too wide alone is split by characters.
    std::string line;
    size_t pos = 0;
    while (pos < para.size()) {
      size_t wordEnd = pos;
      while (wordEnd < para.size() && !IsSpace(static_cast<unsigned char>(para[wordEnd])))
        ++wordEnd;
      std::string_view word = para.substr(pos, wordEnd - pos);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (impl_->LineWidth(candidate, px) <= maxWidth) {
        line = std::move(candidate);
      } else {
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        // Break an over-wide word between code points.
        size_t wp = 0;
        std::string piece;
        while (wp < word.size()) {
          size_t before = wp;
          NextCodePoint(word, wp);
          std::string next = piece + std::string(word.substr(before, wp - before));
          if (!piece.empty() && impl_->LineWidth(next, px) > maxWidth) {
            lines.push_back(std::move(piece));
            piece = std::string(word.substr(before, wp - before));
          } else {
            piece = std::move(next);
          }
        }
        line = std::move(piece);
      }
      pos = wordEnd;
      while (pos < para.size() && IsSpace(static_cast<unsigned char>(para[pos]))) ++pos;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

Vector2 Font::MeasureText(std::string_view text, float px, float wrapWidth) const {
  std::vector<std::string> lines = WrapLines(text, px, wrapWidth);
  float w = 0;
  for (const auto& l : lines) w = std::max(w, impl_->LineWidth(l, px));
  return {w, lines.size() * LineHeight(px)};
}

Texture* Font::Layout(std::string_view text, float px, const Rect& rect, TextAnchor alignment,
                      bool wrap, std::vector<GlyphQuad>& out) const {
  if (!impl_->valid || px <= 0) return nullptr;
  int atlasPx = std::max(1, static_cast<int>(std::lround(px)));
  GlyphAtlas& atlas = impl_->Atlas(atlasPx);
  // Glyphs are rasterised at the rounded size and stretched by the remainder.
  float stretch = px / atlasPx;
  float scale = impl_->Scale(px);
  std::vector<std::string> lines = WrapLines(text, px, wrap ? rect.width : 0);
  float lineHeight = LineHeight(px);
  float blockHeight = lines.size() * lineHeight;
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  // Top of the block, in screen pixels (y up).
  float top = row == 0   ? rect.yMax()
              : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f
                         : rect.y + blockHeight;
  const size_t first = out.size();
  for (size_t li = 0; li < lines.size(); ++li) {
    const std::string& line = lines[li];
    float width = impl_->LineWidth(line, px);
    float penX = column == 0   ? rect.x
                 : column == 1 ? rect.x + (rect.width - width) * 0.5f
                               : rect.xMax() - width;
    penX = std::round(penX);
    float baseline = std::round(top - li * lineHeight - Ascent(px));
    int prev = -1;
    for (size_t pos = 0; pos < line.size();) {
      int g = impl_->Index(NextCodePoint(line, pos));
      penX += impl_->Kern(prev, g, scale);
      prev = g;
      const GlyphAtlas::Glyph& glyph = impl_->Rasterise(atlas, g, atlasPx);
      if (glyph.packed) {
        GlyphQuad q;
        q.screen = {penX + glyph.offsetX * stretch, baseline + glyph.offsetY * stretch,
                    glyph.w * stretch, glyph.h * stretch};
        // In texels until every glyph has its place: a later one may grow the atlas.
        q.uv = {static_cast<float>(glyph.x), static_cast<float>(glyph.y),
                static_cast<float>(glyph.w), static_cast<float>(glyph.h)};
        out.push_back(q);
      }
      penX += impl_->Advance(g, scale);
    }
  }
  const float width = static_cast<float>(atlas.texture->width());
  const float height = static_cast<float>(atlas.texture->height());
  for (size_t i = first; i < out.size(); ++i)
    out[i].uv = {out[i].uv.x / width, out[i].uv.y / height, out[i].uv.width / width,
                 out[i].uv.height / height};
  return atlas.texture.get();
}

}  // namespace ws
