// CPU pixels of textures: wrap modes on read and write, exact alpha round trips, what
// Apply queues for upload, duplication and image decoding.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/render/Texture.h"

using namespace ws;

namespace {
// A 4 x 3 texture whose texel (x, y) has red = x, green = y (in 1/255 steps).
TexturePtr Coordinates(TextureWrapMode mode) {
  auto t = Texture::Create(4, 3);
  t->wrapMode = mode;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel32(x, y, {uint8_t(x), uint8_t(y), 0, 255});
  return t;
}
}  // namespace

TEST(Texture, ReadAndWriteFollowWrapMode) {
  struct Row {
    const char* name;
    TextureWrapMode mode;
    int x, y;        // coordinate asked for
    int texX, texY;  // texel it lands on
  };
  const Row rows[] = {
      {"clamp inside", TextureWrapMode::Clamp, 2, 1, 2, 1},
      {"clamp left/below", TextureWrapMode::Clamp, -5, -1, 0, 0},
      {"clamp right/above", TextureWrapMode::Clamp, 4, 3, 3, 2},
      {"clamp far out", TextureWrapMode::Clamp, 100, -100, 3, 0},
      {"repeat inside", TextureWrapMode::Repeat, 3, 2, 3, 2},
      {"repeat one past", TextureWrapMode::Repeat, 4, 3, 0, 0},
      {"repeat negative", TextureWrapMode::Repeat, -1, -1, 3, 2},
      {"repeat many periods", TextureWrapMode::Repeat, -9, 7, 3, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TexturePtr t = Coordinates(r.mode);
    Color32 read = t->GetPixel32(r.x, r.y);
    EXPECT_EQ(read.r, r.texX);
    EXPECT_EQ(read.g, r.texY);

    // A write at the same coordinate lands on the same texel and nowhere else.
    t->SetPixel(r.x, r.y, Color::Clear());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        bool target = x == r.texX && y == r.texY;
        EXPECT_EQ(t->GetPixel32(x, y).a, target ? 0 : 255) << "texel " << x << "," << y;
      }
  }
}

TEST(Texture, ColoursRoundTripExactlyOnTheByteGrid) {
  auto t = Texture::Create(2, 2, Color::White());
  t->SetPixel(0, 0, {0, 0, 0, 0});
  t->SetPixel(1, 0, {0.2f, 0.5f, 1.5f, -1});  // out of range channels clamp
  EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f);       // painting compares alpha exactly
  EXPECT_EQ(t->GetPixel(1, 1).a, 1.0f);
  Color c = t->GetPixel(1, 0);
  EXPECT_EQ(c.r, 51 / 255.0f);
  EXPECT_EQ(c.g, 128 / 255.0f);
  EXPECT_EQ(c.b, 1.0f);
  EXPECT_EQ(c.a, 0.0f);
}

TEST(Texture, ApplyQueuesOnlyTheWrittenRegion) {
  auto t = Texture::Create(64, 32);
  t->Apply();
  t->ClearPendingUpload();  // as the renderer does after uploading
  EXPECT_TRUE(t->pendingUpload().empty());

  t->SetPixel(10, 4, Color::Black());
  t->SetPixel(12, 9, Color::Black());
  EXPECT_TRUE(t->pendingUpload().empty()) << "writes stay on the CPU until Apply";
  t->Apply();
  EXPECT_EQ(t->pendingUpload(), (RectInt{10, 4, 3, 6}));

  // Wrapped writes queue the texel they actually changed.
  t->ClearPendingUpload();
  t->wrapMode = TextureWrapMode::Repeat;
  t->SetPixel(-1, -1, Color::Black());
  t->Apply();
  EXPECT_EQ(t->pendingUpload(), (RectInt{63, 31, 1, 1}));
}

TEST(Texture, DuplicateIsIndependent) {
  auto original = Texture::Create(8, 8, Color::White());
  original->wrapMode = TextureWrapMode::Clamp;
  original->name = "decal";
  auto copy = original->Duplicate();
  copy->SetPixel(3, 3, Color::Clear());
  EXPECT_EQ(original->GetPixel(3, 3).a, 1.0f);
  EXPECT_EQ(copy->GetPixel(3, 3).a, 0.0f);
  EXPECT_EQ(copy->wrapMode, TextureWrapMode::Clamp);
  EXPECT_EQ(copy->name, "decal");
  EXPECT_EQ(copy->gpuId, 0u);
  EXPECT_FALSE(copy->pendingUpload().empty()) << "a copy uploads whole on first use";
}

TEST(Texture, PngRoundTripKeepsRowsBottomUp) {
  auto t = Texture::Create(3, 2, Color::Black());
  t->SetPixel32(0, 0, {255, 0, 0, 255});  // bottom-left red
  t->SetPixel32(2, 1, {0, 0, 255, 128});  // top-right blue, half alpha
  std::string path = ::testing::TempDir() + "/worksite_texture_roundtrip.png";
  ASSERT_TRUE(t->SavePng(path));
  std::string error;
  auto back = Texture::LoadFile(path, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(back->GetPixel32(x, y), t->GetPixel32(x, y)) << x << "," << y;
  std::remove(path.c_str());
}

// A picture's texels can be freed and come back identical through every kind of read;
// the first write makes them the only copy, which is never freed.
TEST(Texture, ReleasedPictureTexelsComeBackUntilTheFirstWrite) {
  auto source = Coordinates(TextureWrapMode::Clamp);
  std::string path = ::testing::TempDir() + "/worksite_texture_release.png";
  ASSERT_TRUE(source->SavePng(path));
  std::string error;
  auto pic = Texture::LoadFile(path, &error);
  std::remove(path.c_str());
  ASSERT_TRUE(pic) << error;
  pic->wrapMode = TextureWrapMode::Clamp;
  const std::vector<Color32> original(source->pixels().begin(), source->pixels().end());
  EXPECT_FALSE(pic->pixelsResident()) << "decoded only when first needed";
  EXPECT_EQ(pic->width(), 4);
  EXPECT_EQ(pic->height(), 3);
  EXPECT_FALSE(Texture::Create(2, 2)->reloadable()) << "a made texture has no other copy";

  struct Read {
    const char* name;
    bool (*matches)(const Texture&, const std::vector<Color32>&);
  };
  const Read reads[] = {
      {"pixels",
       [](const Texture& t, const std::vector<Color32>& o) {
         return std::equal(o.begin(), o.end(), t.pixels().begin(), t.pixels().end());
       }},
      {"GetPixel32",
       [](const Texture& t, const std::vector<Color32>& o) {
         return t.GetPixel32(3, 2) == o[2 * 4 + 3] && t.GetPixel32(-5, 0) == o[0];
       }},
      {"GetPixelBilinear",
       [](const Texture& t, const std::vector<Color32>& o) {
         return Color32::From(t.GetPixelBilinear(1.5f / 4, 0.5f / 3)) == o[1];
       }},
      {"Duplicate",
       [](const Texture& t, const std::vector<Color32>& o) {
         auto copy = t.Duplicate();
         copy->ReleasePixels();  // the copy shares the picture and can be freed too
         return !copy->pixelsResident() &&
                std::equal(o.begin(), o.end(), copy->pixels().begin(), copy->pixels().end());
       }},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(pic->reloadable());
    pic->ReleasePixels();
    EXPECT_FALSE(pic->pixelsResident());
    EXPECT_TRUE(r.matches(*pic, original));
    EXPECT_TRUE(pic->pixelsResident());
  }

  pic->ReleasePixels();
  pic->SetPixel32(1, 1, {200, 100, 50, 255});
  EXPECT_FALSE(pic->reloadable());
  pic->ReleasePixels();
  ASSERT_TRUE(pic->pixelsResident()) << "painted texels are the only copy";
  EXPECT_EQ(pic->GetPixel32(1, 1), (Color32{200, 100, 50, 255}));
  EXPECT_EQ(pic->GetPixel32(2, 1), original[1 * 4 + 2]) << "the rest decoded before the write";
}

// A 33-byte file that declares a 16384 x 16384 picture: refused from its header alone.
TEST(Texture, PicturesOverTheSizeCapAreRefusedBeforeDecoding) {
  auto header = [](uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t v : {w, h})
      for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(v >> shift));
    for (uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) png.push_back(b);  // RGBA8, then the CRC
    return png;
  };
  std::string error;
  EXPECT_EQ(Texture::LoadImage(header(16384, 16384), &error), nullptr);
  EXPECT_EQ(error, "picture of 16384 x 16384 pixels is larger than 4096 x 4096");
  EXPECT_EQ(Texture::LoadImage(header(16, 5000), &error), nullptr);
  EXPECT_NE(error.find("16 x 5000"), std::string::npos) << error;
}

TEST(Texture, UndecodableBytesGiveAReason) {
  const uint8_t junk[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  std::string error;
  EXPECT_EQ(Texture::LoadImage(junk, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Texture::LoadFile("/nonexistent/x.png", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/x.png"), std::string::npos);
}
