// Text measuring and layout with the default font, which UI layout relies on in every
// mode, and UTF-8 decoding.
#include <gtest/gtest.h>

#include "platform/render/Font.h"
#include "platform/render/Texture.h"

using namespace ws;

// These tests measure, wrap and lay out text with the shared default font, then decode UTF-8 on
// its own. Layout returns the atlas texture together with quads whose uv rectangles point into it,
// so the tests read the atlas pixels under each quad to see that the glyph is really there.
// Atlases belong to a pixel size and last beyond a single test, which matters to the test that
// needs an empty one. Screen coordinates grow upwards, so the top of a rectangle is its yMax.
TEST(Font, WidthGrowsWithLengthAndSize) {
  FontPtr f = Font::Default();
  float previous = 0;
  for (const char* s : {"W", "Wo", "Wor", "Work", "Worksite", "Worksite level 12"}) {
    SCOPED_TRACE(s);
    float w = f->MeasureWidth(s, 24);
    EXPECT_GT(w, previous);
    previous = w;
  }
  EXPECT_EQ(f->MeasureWidth("", 24), 0.0f);
  float small = f->MeasureWidth("Level", 12), large = f->MeasureWidth("Level", 48);
  EXPECT_NEAR(large / small, 4.0f, 0.05f);
  EXPECT_GT(f->MeasureWidth("Größe ÄÖÜ", 24), f->MeasureWidth("Gr", 24));
  EXPECT_NEAR(f->LineHeight(20), f->Ascent(20) - f->Descent(20), 3.0f);
}

TEST(Font, WrapsAtWordsAndMeasuresTheBlock) {
  FontPtr f = Font::Default();
  const char* text = "the quick brown fox jumps over the lazy dog";
  float oneLine = f->MeasureWidth(text, 20);
  // At 40 percent of the full width, two lines hold at most 80 percent of the text plus the space
  // between them, so at least three are needed.
  float limit = oneLine * 0.4f;
  std::vector<std::string> lines = f->WrapLines(text, 20, limit);
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (const auto& l : lines) {
    EXPECT_LE(f->MeasureWidth(l, 20), limit) << l;
    // Wrapping drops the space at a break, so one space between lines must give back the original
    // text.
    joined += (joined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(joined, text);
  Vector2 block = f->MeasureText(text, 20, limit);
  EXPECT_FLOAT_EQ(block.y, lines.size() * f->LineHeight(20));
  // With a limit of 0 the line feed still breaks the text, giving two lines.
  EXPECT_EQ(f->WrapLines("a\nb", 20, 0).size(), 2u);
  // A word wider than the limit is split rather than overflowing.
  for (const auto& l : f->WrapLines("Supercalifragilistic", 20, 40))
    EXPECT_LE(f->MeasureWidth(l, 20), 40) << l;
}

TEST(Font, LayoutPlacesGlyphsInsideTheRectByAlignment) {
  FontPtr f = Font::Default();
  // Spans x from 100 to 400 and y from 200 to 280, with its centre at (250, 240).
  Rect rect{100, 200, 300, 80};
  struct Row {
    TextAnchor anchor;
    const char* name;
  };
  const Row rows[] = {{TextAnchor::UpperLeft, "upper left"},
                      {TextAnchor::MiddleCenter, "middle center"},
                      {TextAnchor::LowerRight, "lower right"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<GlyphQuad> quads;
    Texture* atlas = f->Layout("Hello, world", 24, rect, r.anchor, true, quads);
    ASSERT_NE(atlas, nullptr);
    // \"Hello, world\" has 12 characters, one of them a space.
    ASSERT_EQ(quads.size(), 11u) << "one quad per visible glyph, none for the space";
    // Each bound starts beyond the opposite extreme, so the first quad replaces all four.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const GlyphQuad& q : quads) {
      left = std::min(left, q.screen.x);
      right = std::max(right, q.screen.xMax());
      bottom = std::min(bottom, q.screen.y);
      top = std::max(top, q.screen.yMax());
      // The atlas holds the glyph's coverage where the quad samples.
      int x0 = int(q.uv.x * atlas->width() + 0.5f), y0 = int(q.uv.y * atlas->height() + 0.5f);
      // Sums the alpha of the texels under the quad. The uv values are fractions of the atlas, so
      // they are multiplied by its size and rounded by adding 0.5.
      int coverage = 0;
      for (int y = y0; y < y0 + int(q.uv.height * atlas->height() + 0.5f); ++y)
        for (int x = x0; x < x0 + int(q.uv.width * atlas->width() + 0.5f); ++x)
          coverage += atlas->GetPixel32(x, y).a;
      EXPECT_GT(coverage, 0);
    }
    EXPECT_GE(left, rect.x - 2);
    EXPECT_LE(right, rect.xMax() + 2);
    EXPECT_GE(bottom, rect.y - 2);
    EXPECT_LE(top, rect.yMax() + 2);
    float mid = (left + right) / 2;
    if (r.anchor == TextAnchor::UpperLeft) {
      // The ink must begin left of x 104 and reach above y 272.
      EXPECT_LT(left, rect.x + 4);
      EXPECT_GT(top, rect.yMax() - 8);
    }
    if (r.anchor == TextAnchor::MiddleCenter) {
      EXPECT_NEAR(mid, rect.center().x, 4);
      // More slack than across, because the ink of a line need not be centred within its height.
      EXPECT_NEAR((top + bottom) / 2, rect.center().y, 6);
    }
    if (r.anchor == TextAnchor::LowerRight) {
      EXPECT_GT(right, rect.xMax() - 4);
      // Allows up to y 212, since only the comma reaches below the baseline and the ink ends above
      // the bottom of the line.
      EXPECT_LT(bottom, rect.y + 12);
    }
  }
}

// Coverage under every quad of `quads`, which sample `atlas`: each must hold its glyph.
void ExpectGlyphsUnderQuads(const Texture& atlas, const std::vector<GlyphQuad>& quads) {
  // Rounds both edges of each uv rectangle to whole texels and names the quad that has nothing
  // under it.
  for (size_t i = 0; i < quads.size(); ++i) {
    const Rect& uv = quads[i].uv;
    int x0 = int(uv.x * atlas.width() + 0.5f), y0 = int(uv.y * atlas.height() + 0.5f);
    int x1 = int(uv.xMax() * atlas.width() + 0.5f), y1 = int(uv.yMax() * atlas.height() + 0.5f);
    int coverage = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) coverage += atlas.GetPixel32(x, y).a;
    EXPECT_GT(coverage, 0) << "quad " << i;
  }
}

TEST(Font, AtlasStartsSmallAndGrowsKeepingItsGlyphs) {
  // A size nothing else in the tests uses, so its atlas starts empty here.
  const float px = 37;
  FontPtr f = Font::Default();
  std::vector<GlyphQuad> word;
  Texture* first = f->Layout("START", px, {0, 0, 400, 60}, TextAnchor::UpperLeft, false, word);
  ASSERT_NE(first, nullptr);
  EXPECT_LE(first->width() * first->height(), 256 * 256) << "a few glyphs need a small atlas";
  ExpectGlyphsUnderQuads(*first, word);
  // Kept as a number because growing may change the texture behind the pointer.
  const int firstArea = first->width() * first->height();

  // Every printable ASCII glyph at that size does not fit: the atlas grows.
  std::string all;
  // From '!' to '~' are 94 characters without the space, so each must give one quad. The loop ends
  // at 127, which still fits a signed char.
  for (char c = '!'; c <= '~'; ++c) all += c;
  std::vector<GlyphQuad> many;
  // The wide rectangle leaves room for all of them on one line.
  Texture* grown = f->Layout(all, px, {0, 0, 8000, 60}, TextAnchor::UpperLeft, false, many);
  ASSERT_NE(grown, nullptr);
  EXPECT_GT(grown->width() * grown->height(), firstArea);
  EXPECT_EQ(many.size(), all.size());
  ExpectGlyphsUnderQuads(*grown, many);
  // The first word's glyphs kept their places: laid out again, they sample the grown atlas.
  word.clear();
  // Glyphs that are already present must not lead to another atlas, so the same texture comes
  // back.
  EXPECT_EQ(f->Layout("START", px, {0, 0, 400, 60}, TextAnchor::UpperLeft, false, word), grown);
  ExpectGlyphsUnderQuads(*grown, word);
}

TEST(Font, DecodesUtf8AndReplacesMalformedBytes) {
  struct Row {
    const char* name;
    std::string text;
    std::u32string expected;
  };
  // C3 A9 gives U+00E9 and E2 82 AC gives U+20AC. Malformed input costs one U+FFFD per byte, so
  // the cut-off E2 82 gives two. The stray byte's literal is split because \"\\x80b\" would be
  // read as one longer hex escape.
  const Row rows[] = {
      {"ascii", "Ab", U"Ab"},
      {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", U"é€"},
      {"four bytes", "\xF0\x9F\x9A\x9C", U"\U0001F69C"},
      {"stray continuation",
       "a\x80"
       "b",
       U"a\uFFFDb"},
      {"truncated sequence", "a\xE2\x82", U"a\uFFFD\uFFFD"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::u32string got;
    // NextCodePoint moves pos itself, and the loop has no step of its own. It must advance by at
    // least one byte even on malformed input, or the loop would not end.
    for (size_t pos = 0; pos < r.text.size();) got += NextCodePoint(r.text, pos);
    EXPECT_EQ(got, r.expected);
  }
}
