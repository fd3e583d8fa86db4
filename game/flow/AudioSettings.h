// The sound settings of the main menu: a music and an effects volume slider (0..1) and
// a mute switch. Applied to the audio facility at once and stored as the preferences
// "MusicVolume" and "EffectsVolume" (percent, 0..100, default 100) and "SoundMuted"
// (1 when muted); a stored value out of range is clamped.
//
// Callbacks: Awake (reads and applies the stored settings, so they hold from the first
// frame even while the panel is closed), Start (listens to the sliders).
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ws {

class AudioSettings : public Component {
 public:
  static constexpr const char* kMusicKey = "MusicVolume";
  static constexpr const char* kEffectsKey = "EffectsVolume";
  static constexpr const char* kMutedKey = "SoundMuted";

  Ref<Slider> musicSlider;    // 0..1
  Ref<Slider> effectsSlider;  // 0..1
  Ref<Text> muteLabel;        // "SOUND: ON" or "SOUND: OFF"
  float musicVolume = 1;      // 0..1
  float effectsVolume = 1;    // 0..1
  bool muted = false;

  void SetMusicVolume(float v);
  void SetEffectsVolume(float v);
  void ToggleMute();

  static void Reflect(TypeBuilder<AudioSettings>& t);

 private:
  void Awake() override;
  void Start() override;
  void Apply();
};

}  // namespace ws
