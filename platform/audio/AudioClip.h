// A sound as 16-bit PCM samples in memory, loaded from a WAV file.
//
// Clips are shared (AudioClipPtr) between the sources that play them; the audio device
// keeps its own copy of the samples (a buffer) keyed by the clip. Scene data names a clip
// by its content path ("content/sounds/click.wav", platform/core/Assets.h); loading through Load()
// caches by path, so every scene reference to one file shares one clip.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace ws {

class AudioClip {
 public:
  // Interleaved samples, `channels` per frame (1 or 2). `sampleRate` in Hz.
  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Decodes a RIFF/WAVE file: PCM 8, 16, 24 or 32 bit, or 32-bit float; mono or stereo.
  // On failure returns nullptr and sets `error` to a one-line reason; logs nothing.
  static std::shared_ptr<AudioClip> LoadWav(std::span<const uint8_t> bytes, std::string name,
                                            std::string* error = nullptr);
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string* error = nullptr);
  // A content path, cached by path; a path refused by Assets or a file that cannot be
  // read or decoded logs one error naming it and gives nullptr (the referring source
  // then plays nothing).
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  static void ClearCache();

  // A tone for tests and placeholders: `seconds` of a sine at `hz`, mono.
  static std::shared_ptr<AudioClip> Tone(std::string name, float seconds, float hz = 440,
                                         int sampleRate = 22050);

  std::string name;  // file path when loaded from a file
  int channels() const { return channels_; }
  int frequency() const { return sampleRate_; }  // samples per second
  int samplesPerChannel() const { return frames_; }
  float length() const;  // seconds
  const std::vector<int16_t>& data() const { return samples_; }

  // ---- Device side ----
  uint32_t deviceBuffer = 0;  // id of the device's copy; 0 when not uploaded

 private:
  std::vector<int16_t> samples_;
  int channels_ = 1;
  int sampleRate_ = 22050;
  int frames_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// Scene data and scripts refer to clips by path.
template <>
struct ValueCodec<AudioClipPtr> {
  static Value To(const AudioClipPtr& c) { return c ? Value(c->name) : Value(); }
  static bool From(const Value& v, AudioClipPtr& out, ReadContext*, std::string& err);
};

}  // namespace ws
