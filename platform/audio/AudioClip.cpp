/*
 * Turns WAV data into 16-bit samples and shares the result between users of the same content path.
 * Load looks in the cache, resolves the path and calls LoadFile, which hands the bytes to LoadWav;
 * that walks the chunks, checks the format and converts each sample with ToInt16. Failures travel
 * back as text, and Load is where they are logged. Scene data reaches Load through the ValueCodec
 * at the end.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace ws {

namespace {

uint32_t Read32(const uint8_t* p) {
  // Little-endian: the bytes 44 AC 00 00 (hex) give 44100. The top byte is widened to unsigned
  // first, because shifting a value of 128 or more by 24 does not fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Callers write `return Fail(...), nullptr`: the comma discards the false, so one line sets the
// reason and returns no clip.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

int16_t ToInt16(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);  // little-endian host assumed, as the whole engine does
    if (!(f == f)) f = 0;   // NaN
    // Limited before scaling, since a float file may exceed full scale and the result must fit 16
    // bits: 1.0 becomes 32767 and -1.0 becomes -32767.
    f = std::fmax(-1.0f, std::fmin(1.0f, f));
    return static_cast<int16_t>(std::lround(f * 32767.0f));
  }
  switch (bits) {
    case 8:
      // Silence is 128, which maps to 0; the extremes 0 and 255 map to -32768 and 32512.
      return static_cast<int16_t>((int(p[0]) - 128) << 8);  // 8-bit WAV is unsigned
    case 16:
      return static_cast<int16_t>(Read16(p));
    case 24:
      // The lowest byte comes first, so skipping it leaves the upper two.
      return static_cast<int16_t>(Read16(p + 1));  // keep the top 16 bits
    default:
      return static_cast<int16_t>(Read16(p + 2));  // 32-bit
  }
}

// Weak pointers let a clip die with its last user; a later Load then finds an expired entry and
// reads the file again.
std::map<std::string, std::weak_ptr<AudioClip>>& Cache() {
  static std::map<std::string, std::weak_ptr<AudioClip>> cache;
  return cache;
}

}  // namespace

// Channel count and rate are raised to at least 1, so the divisions here and in length() cannot be
// by zero.
AudioClip::AudioClip(std::string n, std::vector<int16_t> samples, int channels, int sampleRate)
    : name(std::move(n)),
      samples_(std::move(samples)),
      channels_(channels < 1 ? 1 : channels),
      sampleRate_(sampleRate < 1 ? 1 : sampleRate) {
  // Rounds down to whole frames and the resize drops the rest: 5 stereo samples become 2 frames, 4
  // samples.
  frames_ = static_cast<int>(samples_.size() / static_cast<size_t>(channels_));
  samples_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_));
}

AudioClip::~AudioClip() {
  if (deviceBuffer) audio_detail::ReleaseClipBuffer(*this);
}

float AudioClip::length() const {
  return static_cast<float>(frames_) / static_cast<float>(sampleRate_);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(std::span<const uint8_t> b, std::string name,
                                              std::string* error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF/WAVE file"), nullptr;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // Each chunk has an 8-byte header, so this test also keeps `available` from going below zero.
  while (pos + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + pos;
    size_t size = Read32(chunk + 4);
    size_t bodyStart = pos + 8;
    size_t available = b.size() - bodyStart;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || available < 16) return Fail(error, "format chunk too short"), nullptr;
      const uint8_t* f = chunk + 8;
      format = Read16(f);
      channels = Read16(f + 2);
      rate = Read32(f + 4);
      bits = Read16(f + 14);
      // The extensible form keeps the actual format code at the start of its sub-format field, 24
      // bytes into the chunk body.
      if (format == kFormatExtensible && size >= 40 && available >= 40) format = Read16(f + 24);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = std::min(size, available);  // a truncated file keeps what is there
    }
    // A chunk that claims more than is left must be the last; stopping here also keeps pos within
    // the data.
    if (size > available) break;
    // A 5-byte chunk is followed by one pad byte, so the next header is 6 bytes after its body
    // starts.
    pos = bodyStart + size + (size & 1);  // chunks are padded to even sizes
  }
  // Checked after the walk, so the order of the two chunks does not matter.
  if (!haveFormat) return Fail(error, "no format chunk"), nullptr;
  if (!data) return Fail(error, "no data chunk"), nullptr;
  bool isFloat = format == kFormatFloat;
  if (format != kFormatPcm && !isFloat)
    return Fail(error, "unsupported sample format " + std::to_string(format)), nullptr;
  // Past this test the bytes per sample cannot be 0, and the default case of ToInt16 sees only
  // 32-bit integers.
  if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return Fail(error, "unsupported sample size " + std::to_string(bits) + " bits"), nullptr;
  if (channels < 1 || channels > 2)
    return Fail(error, "unsupported channel count " + std::to_string(channels)), nullptr;
  if (rate < 1 || rate > 384000)
    return Fail(error, "bad sample rate " + std::to_string(rate)), nullptr;
  size_t bytesPerSample = bits / 8;
  size_t count = dataSize / bytesPerSample;
  // Leaves out an incomplete last frame: 7 stereo samples become 6.
  count -= count % channels;
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = ToInt16(data + i * bytesPerSample, bits, isFloat);
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels,
                                     static_cast<int>(rate));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open file"), nullptr;
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return LoadWav(bytes, path, error);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end())
    if (auto clip = it->second.lock()) return clip;
  std::string file, error;
  auto clip = Assets::Resolve(path, file, error) ? LoadFile(file, &error) : nullptr;
  // Failures are not cached, so the next Load of this path tries, and may log, again.
  if (!clip) {
    Log::Error("Audio clip " + path + ": " + error);
    return nullptr;
  }
  // LoadFile named the clip after the resolved file. The content path replaces it so that writing
  // the clip back to scene data gives the path it was read from.
  clip->name = path;
  cache[path] = clip;
  return clip;
}

// Clips in use stay alive with their owners, but a later Load of the same path makes a separate
// clip.
void AudioClip::ClearCache() { Cache().clear(); }

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float seconds, float hz,
                                           int sampleRate) {
  // Adding 0.5 rounds to the nearest sample, so 0.1 s at 22050 Hz gives 2205; negative lengths
  // give an empty clip.
  size_t n = static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate) + 0.5f);
  std::vector<int16_t> s(n);
  // A peak of 8000 is about a quarter of full scale.
  for (size_t i = 0; i < n; ++i)
    s[i] = static_cast<int16_t>(
        std::lround(8000.0 * std::sin(2 * 3.14159265358979 * hz * double(i) / sampleRate)));
  return std::make_shared<AudioClip>(std::move(name), std::move(s), 1, sampleRate);
}

bool ValueCodec<AudioClipPtr>::From(const Value& v, AudioClipPtr& out, ReadContext*,
                                    std::string& err) {
  if (v.isNull()) {
    out.reset();
    return true;
  }
  if (!v.isString()) return err = reflect::KindError("audio clip path", v), false;
  if (v.asString().empty()) {
    out.reset();
    return true;
  }
  // A missing file is bad data, not a malformed scene: logged by Load, the source stays silent.
  out = AudioClip::Load(v.asString());
  return true;
}

}  // namespace ws
