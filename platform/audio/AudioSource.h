// Plays clips from a point in the world. `Play` plays `clip` (from the start; again
// from the start when already playing); `PlayOneShot` plays another clip over it
// without touching the main one; `Stop` ends both. Disabling the source or deactivating
// its object stops it. Volume, pitch and position are read every frame, so a running
// sound follows changes (a helicopter engine's pitch, a moving crane).
//
// isPlaying is true from the call that starts a sound until its clip length (divided by
// the pitch) of unscaled time has passed, or forever while looping; it counts one-shots.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace ws {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;         // what Play plays; none plays nothing
  float volume = 1;          // 0..1
  float pitch = 1;           // playback speed factor; 0 freezes the sound
  bool loop = false;         // Play repeats the clip until Stop
  bool playOnAwake = false;  // plays `clip` whenever the source becomes enabled and active
  bool mute = false;         // plays on, unheard
  bool music = false;        // follows Audio::musicVolume, else Audio::effectsVolume
  float spatialBlend = 0;    // 0: 2-D (same everywhere), 1: fully 3-D at the object
  float minDistance = 1;     // metres: full volume within
  float maxDistance = 500;   // metres: no further roll-off beyond

  void Play();
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);
  void Stop();
  bool isPlaying() const;
  // Playback position of the main clip in seconds (0 when stopped).
  float time() const;

  static void Reflect(TypeBuilder<AudioSource>& t);

  // ---- Audio system side ----
  struct Voice {
    AudioClipPtr clip;
    double position = 0;  // seconds into the clip
    float volumeScale = 1;
    int deviceVoice = 0;
    bool looping = false;
  };
  // Advances every voice by `seconds` × pitch; drops the ones that ended.
  void Advance(float seconds);
  // Pushes volume, pitch and position to the device.
  void PushToDevice();
  bool hasVoices() const { return main_.clip != nullptr || !oneShots_.empty(); }

  ~AudioSource() override;

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void PlayOneShotAtFullVolume(AudioClipPtr oneShot);  // the reflected one-argument form
  void StartVoice(Voice& v);
  void EndVoice(Voice& v);

  Voice main_;  // clip == nullptr when the main clip is not playing
  std::vector<Voice> oneShots_;
};

}  // namespace ws
