// WAV decoding: the sample formats the loader accepts, and the files it must refuse
// with a reason rather than play noise.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

using namespace ws;

// g++ 12 at -O2 misreads the byte vectors built below (overflow and uninitialised
// warnings about std::vector internals); the code is plain and asan-clean.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

// Low byte first, as WAV stores numbers: 0x1234 becomes 0x34, 0x12.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
// Copies exactly four characters without a terminator, so shorter names need padding, as in "fmt
// ".
void Tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// The defaults describe 16-bit mono PCM. The test rows fill this by position, so reordering the
// members would silently change what they mean.
struct WavLayout {
  uint16_t format = 1, channels = 1, bits = 16;
  uint32_t rate = 8000;
  std::vector<uint8_t> data;
  bool junkChunk = false;  // an odd-sized chunk before "data" (padding byte after it)
  bool fmtChunk = true;
  bool dataChunk = true;
};

// Writes the fields as given without checking them, which lets the tests build headers that the
// loader has to refuse.
std::vector<uint8_t> MakeWav(const WavLayout& s) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  Put32(b, 0);  // size: the loader does not rely on it
  Tag(b, "WAVE");
  if (s.fmtChunk) {
    Tag(b, "fmt ");
    Put32(b, 16);
    Put16(b, s.format);
    Put16(b, s.channels);
    Put32(b, s.rate);
    // Bytes per second, then bytes per frame of all channels: 8-bit stereo at 8000 Hz gives 16000
    // and 2.
    Put32(b, s.rate * s.channels * s.bits / 8);
    Put16(b, uint16_t(s.channels * s.bits / 8));
    Put16(b, s.bits);
  }
  if (s.junkChunk) {
    Tag(b, "LIST");
    // The size says 3 although 4 bytes follow, since padding is not counted. A reader that
    // advanced by 3 would look for the next tag one byte early.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  if (s.dataChunk) {
    Tag(b, "data");
    Put32(b, uint32_t(s.data.size()));
    b.insert(b.end(), s.data.begin(), s.data.end());
  }
  return b;
}

std::vector<uint8_t> Floats(std::initializer_list<float> fs) {
  std::vector<uint8_t> out;
  for (float f : fs) {
    // Copies the bit pattern rather than converting the value; Put32 then fixes the byte order.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Put32(out, u);
  }
  return out;
}

}  // namespace

TEST(WavLoader, DecodesSampleFormatsToSigned16) {
  struct Row {
    const char* name;
    WavLayout layout;
    int channels;
    std::vector<int16_t> samples;
  };
  // 8-bit samples are centred on 128 and scaled by 256, so 129 gives 256 and 0 gives -32768. The
  // 24-bit value 0x1234FF loses its low byte. For floats, 0.5 * 32767 = 16383.5 is expected as
  // 16384, and -2 is held at -1, giving -32767.
  const Row rows[] = {
      {"pcm16 mono", {1, 1, 16, 8000, {0x34, 0x12, 0x00, 0x80}}, 1, {0x1234, -32768}},
      {"pcm8 stereo is unsigned",
       {1, 2, 8, 8000, {128, 255, 0, 129}},
       2,
       {0, 127 << 8, -32768, 256}},
      {"pcm24 keeps the top bits", {1, 1, 24, 8000, {0xFF, 0x34, 0x12}}, 1, {0x1234}},
      {"float32 clamps", {3, 1, 32, 8000, Floats({0.5f, -2.0f})}, 1, {16384, -32767}},
      {"chunk padding skipped", {1, 1, 16, 8000, {1, 0, 2, 0}, true}, 1, {1, 2}},
      {"odd trailing byte dropped", {1, 1, 16, 8000, {1, 0, 2}}, 1, {1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string error;
    auto clip = AudioClip::LoadWav(MakeWav(r.layout), "t.wav", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), r.channels);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->data(), r.samples);
    // Length counts frames, not samples: the stereo row has 4 samples, so 2 frames, or 0.00025 s.
    EXPECT_FLOAT_EQ(clip->length(), float(r.samples.size() / r.channels) / 8000);
  }
}

TEST(WavLoader, RefusesWhatItCannotPlay) {
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Each layout below departs from the playable default in one field, so the reported reason can
  // be tied to that field.
  WavLayout adpcm;
  adpcm.format = 2;
  WavLayout surround;
  surround.channels = 6;
  WavLayout noFmt;
  noFmt.fmtChunk = false;
  WavLayout noData;
  noData.dataChunk = false;
  WavLayout bits12;
  bits12.bits = 12;
  // The reason is a fragment that the error text must contain. A file of only four bytes is
  // expected to give the same reason as a wrong tag, even though its tag is right.
  const Row rows[] = {
      {"not riff", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "RIFF"},
      {"too short", {'R', 'I', 'F', 'F'}, "RIFF"},
      {"compressed", MakeWav(adpcm), "format 2"},
      {"six channels", MakeWav(surround), "channel count 6"},
      {"no format chunk", MakeWav(noFmt), "no format"},
      {"no data chunk", MakeWav(noData), "no data"},
      {"12-bit", MakeWav(bits12), "12 bits"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string error;
    EXPECT_FALSE(AudioClip::LoadWav(r.bytes, "bad.wav", &error));
    EXPECT_NE(error.find(r.reason), std::string::npos) << error;
  }
}

// The committed sound effects decode, and the loops are the lengths their generator
// script gives them (whole periods, so they repeat cleanly).
TEST(WavLoader, ShippedSoundEffectsLoad) {
  struct Row {
    const char* file;
    float minSeconds, maxSeconds;
  };
  // Equal bounds demand an exact length, give or take the 1e-4 s allowed below; the other sounds
  // only have to fall within a range.
  const Row rows[] = {
      {"content/sounds/engine_hum.wav", 1.0f, 1.0f}, {"content/sounds/motor_whine.wav", 1.0f, 1.0f},
      {"content/sounds/rope_winch.wav", 0.8f, 0.8f}, {"content/sounds/click.wav", 0.02f, 0.05f},
      {"content/sounds/win.wav", 0.5f, 1.5f},        {"content/sounds/lose.wav", 0.5f, 1.5f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    std::string error;
    auto clip = AudioClip::LoadFile(r.file, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->length(), r.minSeconds - 1e-4f);
    EXPECT_LE(clip->length(), r.maxSeconds + 1e-4f);
    int peak = 0;
    // Widened to int before abs, because 32768 does not fit in 16 bits; a sample of -32768
    // therefore counts as clipped too.
    for (int16_t s : clip->data()) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 1000) << "silent file";
    EXPECT_LT(peak, 32767) << "clipped file";
  }
}
