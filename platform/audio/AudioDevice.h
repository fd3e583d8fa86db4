// The output side of audio: a device that plays clips on voices. The engine decides
// what plays and for how long (see Audio.h); a device only makes it audible.
//
// Backends: OpenAL (window mode, OpenAlDevice.cpp) and a silent device that plays
// nothing (headless mode, or when the machine has no audio output). No device type
// shows outside this module.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace ws {

class AudioClip;

// Per-voice settings, pushed every frame while the voice plays.
struct VoiceParams {
  float gain = 1;   // linear, 0..1
  float pitch = 1;  // playback rate factor, > 0
  bool loop = false;
  // World position for 3-D sound; `spatialBlend` 0 plays at the listener (2-D), 1 fully
  // positional. Coordinates are the engine's (left-handed, z forward).
  Vector3 position{0, 0, 0};
  float spatialBlend = 0;
  float minDistance = 1;    // metres: full volume inside
  float maxDistance = 500;  // metres: no further attenuation beyond
};

struct ListenerParams {
  Vector3 position{0, 0, 0};
  Vector3 forward{0, 0, 1};
  Vector3 up{0, 1, 0};
  float gain = 1;  // 0 mutes everything (no enabled listener)
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string name() const = 0;
  virtual bool isSilent() const = 0;

  // Returns a voice id (> 0), or 0 when the device has no voice left (then nothing is
  // heard, the engine still tracks the playback).
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;
  // Starts `clip` on `voice` from `offsetSeconds`.
  virtual void Play(int voice, AudioClip& clip, float offsetSeconds, const VoiceParams& p) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Update(int voice, const VoiceParams& p) = 0;
  virtual void SetListener(const ListenerParams& p) = 0;
  // The clip is going away: drop the device's copy of its samples.
  virtual void ReleaseClip(AudioClip& clip) = 0;
};

std::unique_ptr<AudioDevice> CreateSilentDevice();
// The system's default output through OpenAL; nullptr with `error` set when there is
// none (no sound card, no server) or the context cannot be made.
std::unique_ptr<AudioDevice> CreateOpenAlDevice(std::string* error);

namespace audio_detail {
// Called by ~AudioClip when a device holds a buffer for it.
void ReleaseClipBuffer(AudioClip& clip);
}  // namespace audio_detail

}  // namespace ws
