/*
 * Holds texels on the CPU, decodes images into them and tracks which region the GPU copy lacks.
 * Writes go through BeginWrite, which brings the texels back and gives up the encoded image, and
 * then grow dirty_. Apply moves dirty_ into pending_, where it waits until the renderer clears it.
 * Readers call EnsurePixels first, since pixels_ may be empty while encoded_ is set. The pixel
 * vector and pending region are mutable so that const readers and the renderer can refill, release
 * or clear them.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/render/GpuRelease.h"

namespace ws {

namespace detail {
GpuReleaseHooks& GpuRelease() {
  static GpuReleaseHooks hooks;
  return hooks;
}
}  // namespace detail

namespace {
uint8_t ToByte(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  // Rounds instead of truncating, so a byte survives the trip through Color32::ToColor and back.
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

// Maps any coordinate into [0, size) by the wrap mode.
int Wrap(int v, int size, TextureWrapMode mode) {
  if (mode == TextureWrapMode::Clamp) return std::clamp(v, 0, size - 1);
  // The remainder takes the sign of v: with size 4, -1 % 4 is -1, which becomes 3, the last texel.
  int m = v % size;
  return m < 0 ? m + size : m;
}

// Smallest rectangle covering both, so it may include untouched texels: writes at (0, 0) and (9,
// 9) give 10 x 10. An empty side is skipped, as its zero origin would otherwise stretch the result
// to (0, 0).
RectInt Union(const RectInt& a, const RectInt& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Color32 Color32::From(const Color& c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_, Color32::From(fill)) {
  // The whole texture counts as written, but it is queued for upload only once Apply runs.
  dirty_ = {0, 0, width_, height_};
}

Texture::~Texture() {
  // Skipped when there is no GPU copy or no backend has set the hook.
  if (gpuId != 0 && detail::GpuRelease().texture) detail::GpuRelease().texture(gpuId);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
  return std::make_shared<Texture>(width, height, fill);
}

namespace {
// Decodes `encoded` into bottom-to-top rows; false (with `error`) for a bad image.
bool Decode(std::span<const uint8_t> encoded, int& w, int& h, std::vector<Color32>& out,
            std::string* error) {
  int channels = 0;
  stbi_uc* data =
      stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = std::string("not a readable image: ") + stbi_failure_reason();
    return false;
  }
  // Widened to size_t before multiplying, so the product is not computed in int.
  out.resize(static_cast<size_t>(w) * h);
  // Image files store the top row first; texel row 0 is the bottom.
  for (int y = 0; y < h; ++y) {
    // With h = 4, row y = 0 copies file row 3. The cast relies on Color32 being four bytes in r,
    // g, b, a order, as the 4 channels requested above are laid out.
    const auto* src = reinterpret_cast<const Color32*>(data) + static_cast<size_t>(h - 1 - y) * w;
    std::copy(src, src + w, out.begin() + static_cast<size_t>(y) * w);
  }
  stbi_image_free(data);
  return true;
}
}  // namespace

std::shared_ptr<Texture> Texture::LoadImage(std::span<const uint8_t> encoded, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // Reads just the size from the header. If that fails, Decode below fails too or settles the
  // matter, and supplies the error text.
  if (stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels) &&
      (w > kMaxImageSide || h > kMaxImageSide)) {
    if (error)
      *error = "picture of " + std::to_string(w) + " x " + std::to_string(h) +
               " pixels is larger than " + std::to_string(kMaxImageSide) + " x " +
               std::to_string(kMaxImageSide);
    return nullptr;
  }
  // Decoded whole so that a damaged file is refused here, then let go: the texels come
  // back when first drawn or read, so a picture never shown costs only its file bytes.
  std::vector<Color32> texels;
  if (!Decode(encoded, w, h, texels, error)) return nullptr;
  // Starts at 1 x 1 to avoid filling a full-size buffer that would be dropped at once; the real
  // size is set directly.
  auto tex = std::make_shared<Texture>(1, 1);
  tex->width_ = w;
  tex->height_ = h;
  tex->dirty_ = {0, 0, w, h};
  tex->encoded_ = std::make_shared<const std::vector<uint8_t>>(encoded.begin(), encoded.end());
  // Must follow the assignment of encoded_, because without it ReleasePixels does nothing and the
  // single starting texel would stay under the new size.
  tex->ReleasePixels();
  tex->Apply();
  return tex;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  std::string why;
  auto tex = LoadImage(bytes, &why);
  if (!tex) {
    if (error) *error = path + ": " + why;
    return nullptr;
  }
  tex->name = path;
  return tex;
}

int Texture::Index(int x, int y) const {
  // Both coordinates are wrapped first, so the index stays inside width_ * height_ for any input.
  return Wrap(y, height_, wrapMode) * width_ + Wrap(x, width_, wrapMode);
}

void Texture::MarkDirty(int x, int y) { dirty_ = Union(dirty_, {x, y, 1, 1}); }

void Texture::EnsurePixels() const {
  if (!pixels_.empty() || !encoded_) return;
  int w = 0, h = 0;
  std::vector<Color32> texels;
  // The same bytes decoded once already; a size that differs would be a decoder fault.
  bool ok = Decode(*encoded_, w, h, texels, nullptr) && w == width_ && h == height_;
  assert(ok && "a reloadable texture decodes to its own size");
  // Where asserts are compiled out, white texels of the expected size keep Index within the
  // vector.
  if (!ok) texels.assign(static_cast<size_t>(width_) * height_, Color32::From(Color::White()));
  pixels_ = std::move(texels);
}

void Texture::ReleasePixels() const {
  if (!encoded_) return;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<Color32>().swap(pixels_);
}

void Texture::BeginWrite() {
  // Has to come before the reset: once encoded_ is gone, released texels could not be decoded
  // again.
  EnsurePixels();
  encoded_.reset();
}

Color Texture::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

Color32 Texture::GetPixel32(int x, int y) const {
  EnsurePixels();
  return pixels_[Index(x, y)];
}

void Texture::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32::From(c)); }

void Texture::SetPixel32(int x, int y, Color32 c) {
  BeginWrite();
  int i = Index(x, y);
  pixels_[i] = c;
  // Splitting the index gives the wrapped position: at width 4 with Repeat, x = -1, y = 0 has
  // index 3 and marks (3, 0), not a point outside the texture.
  MarkDirty(i % width_, i / width_);
}

Color Texture::GetPixelBilinear(float u, float v) const {
  // Texel centres lie at half coordinates, hence the 0.5. At width 4, u = 0.5 gives fx = 1.5, an
  // even blend of texels 1 and 2; u = 0 gives -0.5, where floor picks texel -1 and the wrap mode
  // resolves it.
  float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  EnsurePixels();
  auto at = [&](int x, int y) { return pixels_[Index(x, y)].ToColor(); };
  auto mix = [](const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
  };
  return mix(mix(at(x0, y0), at(x0 + 1, y0), tx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

void Texture::Fill(const Color& c) {
  BeginWrite();
  std::fill(pixels_.begin(), pixels_.end(), Color32::From(c));
  dirty_ = {0, 0, width_, height_};
}

void Texture::SetPixels32(std::span<const Color32> texels) {
  const size_t count = static_cast<size_t>(width_) * height_;
  assert(texels.size() == count && "SetPixels32 needs width * height texels");
  // A wrong count leaves the texture untouched and still reloadable, since BeginWrite has not run
  // yet.
  if (texels.size() != count) return;
  BeginWrite();
  std::copy(texels.begin(), texels.end(), pixels_.begin());
  dirty_ = {0, 0, width_, height_};
}

void Texture::Apply() {
  // Joined with what is already pending, so several Apply calls before one upload lose no region.
  pending_ = Union(pending_, dirty_);
  dirty_ = {};
  ++revision_;
}

std::shared_ptr<Texture> Texture::Duplicate() const {
  auto copy = std::make_shared<Texture>(width_, height_);
  EnsurePixels();
  copy->pixels_ = pixels_;
  copy->encoded_ = encoded_;  // shared: the copy stays reloadable until it is written
  copy->name = name;
  copy->wrapMode = wrapMode;
  copy->filterMode = filterMode;
  // The constructor marked the copy dirty all over, so this queues it whole.
  copy->Apply();
  return copy;
}

bool Texture::SavePng(const std::string& path) const {
  // PNG rows run top to bottom.
  EnsurePixels();
  std::vector<Color32> flipped(pixels_.size());
  for (int y = 0; y < height_; ++y)
    std::copy_n(pixels_.begin() + static_cast<size_t>(height_ - 1 - y) * width_, width_,
                flipped.begin() + static_cast<size_t>(y) * width_);
  // The last argument is the row stride in bytes: four per texel, with no padding.
  return stbi_write_png(path.c_str(), width_, height_, 4, flipped.data(), width_ * 4) != 0;
}

}  // namespace ws
