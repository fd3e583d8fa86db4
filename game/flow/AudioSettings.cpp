/*
 * Keeps the volume and mute settings in step between preferences, sliders and the audio system.
 * Awake loads the stored values and Start connects the sliders. From then on each change goes
 * through a setter or ToggleMute, which updates the field, stores it and calls Apply.
 */
#include "game/flow/AudioSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/Preferences.h"
#include "platform/core/Reflection.h"

namespace ws {

namespace {
// A missing key reads as 100 and gives 1.0; a stored 250 is clamped to 100 first.
float StoredVolume(const char* key) {
  return std::clamp(Preferences::GetInt(key, 100), 0, 100) / 100.0f;
}
// Rounds to the nearest percent: 0.456 becomes 46, where truncation would give 45.
int Percent(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 100)); }
}  // namespace

void AudioSettings::Awake() {
  musicVolume = StoredVolume(kMusicKey);
  effectsVolume = StoredVolume(kEffectsKey);
  muted = Preferences::GetInt(kMutedKey, 0) != 0;
  // Done before Start adds its listeners, so restoring the sliders does not reach them.
  if (musicSlider) musicSlider->SetValue(musicVolume);
  if (effectsSlider) effectsSlider->SetValue(effectsVolume);
  Apply();
}

void AudioSettings::Start() {
  // Run-time listeners: a slider dragged by the player stores its value.
  if (musicSlider)
    musicSlider->onValueChanged.AddListener([self = Ref<AudioSettings>(this)] {
      // The listener holds a Ref and tests it, because the slider may outlive this component.
      if (self && self->musicSlider) self->SetMusicVolume(self->musicSlider->value());
    });
  if (effectsSlider)
    effectsSlider->onValueChanged.AddListener([self = Ref<AudioSettings>(this)] {
      if (self && self->effectsSlider) self->SetEffectsVolume(self->effectsSlider->value());
    });
}

void AudioSettings::SetMusicVolume(float v) {
  musicVolume = std::clamp(v, 0.0f, 1.0f);
  // Writes only when the whole percent changes: dragging from 0.501 to 0.504 stays at 50 and
  // stores nothing.
  if (Preferences::GetInt(kMusicKey, 100) != Percent(musicVolume))
    Preferences::SetInt(kMusicKey, Percent(musicVolume));
  // Runs even when nothing was stored, so the sound follows changes finer than one percent.
  Apply();
}

void AudioSettings::SetEffectsVolume(float v) {
  effectsVolume = std::clamp(v, 0.0f, 1.0f);
  if (Preferences::GetInt(kEffectsKey, 100) != Percent(effectsVolume))
    Preferences::SetInt(kEffectsKey, Percent(effectsVolume));
  Apply();
}

void AudioSettings::ToggleMute() {
  muted = !muted;
  Preferences::SetInt(kMutedKey, muted ? 1 : 0);
  Apply();
}

void AudioSettings::Apply() {
  Audio::SetMusicVolume(musicVolume);
  Audio::SetEffectsVolume(effectsVolume);
  // Mute acts on the overall volume only, so the music and effects levels survive it and hold
  // again on unmuting.
  Audio::SetVolume(muted ? 0.0f : 1.0f);
  if (muteLabel) muteLabel->text = muted ? "SOUND: OFF" : "SOUND: ON";
}

void AudioSettings::Reflect(TypeBuilder<AudioSettings>& t) {
  t.Field("musicSlider", &AudioSettings::musicSlider);
  t.Field("effectsSlider", &AudioSettings::effectsSlider);
  t.Field("muteLabel", &AudioSettings::muteLabel);
  // Not serialized, since Awake loads these three values from the preferences.
  t.Field("musicVolume", &AudioSettings::musicVolume, kReadOnly | kNotSerialized);
  t.Field("effectsVolume", &AudioSettings::effectsVolume, kReadOnly | kNotSerialized);
  t.Field("muted", &AudioSettings::muted, kReadOnly | kNotSerialized);
  t.Op("SetMusicVolume", &AudioSettings::SetMusicVolume);
  t.Op("SetEffectsVolume", &AudioSettings::SetEffectsVolume);
  t.Op("ToggleMute", &AudioSettings::ToggleMute);
}

WORKSITE_COMPONENT(AudioSettings)

}  // namespace ws
