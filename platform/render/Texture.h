// A 2-D RGBA8 texture with its pixels on the CPU.
//
// Pixel (0, 0) is the bottom-left texel, which is where texture coordinate (0, 0)
// samples, so a ray hit's UV times the size gives the pixel under it. GetPixel and
// SetPixel accept any integer coordinate and map it into the texture through the wrap
// mode (Clamp: to the nearest edge; Repeat: modulo the size), so they never touch
// memory outside the image.
//
// Writes change only the CPU copy. Apply() marks the region written since the last
// Apply for upload; the renderer uploads it before the texture is next drawn. In
// headless mode nothing is uploaded and the CPU pixels stay the truth.
//
// A texture decoded from an image (LoadImage, LoadFile) keeps the encoded image and is
// reloadable() until its first write. It starts with its texels released, and a GPU
// backend releases them again once the GPU copy is made (ReleasePixels); every reader
// or writer (GetPixel*, pixels(), SavePng, Duplicate, the setters, an upload to a new
// context) decodes them first, to the same texels each time. The first write
// (SetPixel*, SetPixels32, Fill) drops the encoded image: painted texels exist nowhere
// else, so they stay on the CPU. Headless drawing reads them once and keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace ws {

// One texel, 8 bits per channel.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color32&) const = default;
  static Color32 From(const Color& c);  // clamps to [0, 1], rounds to nearest
  Color ToColor() const;                // exact c / 255
};

enum class TextureWrapMode { Repeat, Clamp };
// Mipmapped: bilinear in the nearest of a chain of halved copies, made at each upload,
// so a texture far away is not a flicker of single texels (and reads less memory); it
// costs a third more texture memory and a remake of the chain after each write.
enum class FilterMode { Point, Bilinear, Mipmapped };

class Texture {
 public:
  // A width x height texture filled with `fill`. Sizes below 1 are raised to 1.
  Texture(int width, int height, Color fill = Color::White());
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::White());
  // Pictures larger than this on either side are refused before they are decoded: a
  // small file may declare a huge picture, which would take gigabytes to unpack.
  static constexpr int kMaxImageSide = 4096;
  // Decodes a PNG/JPEG/BMP/TGA image. On failure (also: a side over kMaxImageSide)
  // returns nullptr and sets `error` (when given) to a one-line reason; logs nothing.
  static std::shared_ptr<Texture> LoadImage(std::span<const uint8_t> encoded,
                                            std::string* error = nullptr);
  static std::shared_ptr<Texture> LoadFile(const std::string& path, std::string* error = nullptr);

  std::string name;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  FilterMode filterMode = FilterMode::Bilinear;

  int width() const { return width_; }
  int height() const { return height_; }

  // Texel at (x, y) after the wrap mode; channels are exact multiples of 1/255.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  void SetPixel32(int x, int y, Color32 c);
  // Bilinear sample at texture coordinate (u, v) honouring the wrap mode.
  Color GetPixelBilinear(float u, float v) const;
  void Fill(const Color& c);

  // Rows bottom to top, width() texels each.
  std::span<const Color32> pixels() const {
    EnsurePixels();
    return pixels_;
  }
  // Replaces every texel; `texels` must hold width() * height() entries.
  void SetPixels32(std::span<const Color32> texels);

  // Queues the texels written since the last Apply for upload to the GPU.
  void Apply();

  // Writes the pixels as a PNG file (top row first, as image viewers expect).
  bool SavePng(const std::string& path) const;

  // A new texture with the same pixels, size, wrap and filter modes and name; it has
  // no GPU copy yet, so the renderer uploads it whole on first use.
  std::shared_ptr<Texture> Duplicate() const;

  // ---- Renderer side ----
  // Region queued by Apply and not uploaded yet (empty when the GPU copy is current).
  RectInt pendingUpload() const { return pending_; }
  void ClearPendingUpload() const { pending_ = {}; }
  // Opaque id of the GPU copy (0: none). The backend that sets it releases it.
  mutable uint32_t gpuId = 0;
  // Counts Apply calls; lets tests and caches see that new pixels were published.
  uint64_t revision() const { return revision_; }
  // True while the texels can be decoded again from the image they came from.
  bool reloadable() const { return encoded_ != nullptr; }
  // Frees the CPU texels of a reloadable texture (no effect on others); they come back
  // on the next read or write.
  void ReleasePixels() const;
  // Whether the CPU texels are in memory now.
  bool pixelsResident() const { return !pixels_.empty(); }

 private:
  int Index(int x, int y) const;
  void MarkDirty(int x, int y);
  void EnsurePixels() const;  // decodes released texels again
  void BeginWrite();          // texels resident, no longer reloadable

  int width_ = 1, height_ = 1;
  mutable std::vector<Color32> pixels_;  // empty while released
  // The image the texels were decoded from; null once written (or never from one).
  std::shared_ptr<const std::vector<uint8_t>> encoded_;
  RectInt dirty_;            // written since the last Apply
  mutable RectInt pending_;  // applied, not uploaded yet
  uint64_t revision_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace ws
