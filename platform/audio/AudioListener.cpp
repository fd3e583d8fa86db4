/*
 * Keeps the shared listener list in step with this component: enabling adds it as the most recent,
 * disabling removes it, and current() asks that list who hears.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"
#include "platform/core/Reflection.h"

namespace ws {

namespace audio_detail {
void AddListener(AudioListener& l);
void RemoveListener(AudioListener& l);
AudioListener* CurrentListener();
}  // namespace audio_detail

AudioListener* AudioListener::current() { return audio_detail::CurrentListener(); }

void AudioListener::OnEnable() {
  // A listener may come before any source, so it installs the hooks too.
  Audio::EnsureHooks();
  audio_detail::AddListener(*this);
}

void AudioListener::OnDisable() { audio_detail::RemoveListener(*this); }

void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}

}  // namespace ws

WORKSITE_COMPONENT(ws::AudioListener)
