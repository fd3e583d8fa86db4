/*
 * Plays one-shot effects and keeps one music loop running. Button clicks arrive through an
 * observer set in Awake, wins and losses through direct calls, and all three end in Play;
 * separately, Update compares the loaded scene with the music source and switches the loop.
 */
#include "game/flow/UiSounds.h"

#include "game/flow/UIManager.h"
#include "platform/core/Scene.h"
#include "platform/input/HoldButton.h"

namespace ws {

void UiSounds::Awake() {
  instance = this;
  Button::SetClickObserver([self = Ref<UiSounds>(this)](Button& button) {
    if (self && !dynamic_cast<HoldButton*>(&button)) self->PlayClick();
  });
}

void UiSounds::OnDestroy() {
  // If a second component has since run Awake, `instance` and the observer are its own; clearing
  // them here would silence its clicks.
  if (instance.get() != this) return;
  instance.reset();
  Button::SetClickObserver(nullptr);
}

void UiSounds::Play(const AudioClipPtr& clip, const char* what) {
  // Without a source or clip nothing starts, so lastPlayed and played keep their values.
  if (!effects || !clip) return;
  effects->PlayOneShot(clip);
  lastPlayed = what;
  ++played;
}

void UiSounds::PlayClick() { Play(click, "click"); }
void UiSounds::PlayWin() { Play(win, "win"); }
void UiSounds::PlayLose() { Play(lose, "lose"); }

void UiSounds::Update() {
  if (!music) return;
  const AudioClipPtr& wanted =
      SceneManager::IsLoaded(UIManager::kGamePlayScene) ? siteAmbience : menuMusic;
  // Play or Stop runs only on a change of clip or when a wanted loop is no longer playing.
  if (music->clip == wanted && (music->isPlaying() || !wanted)) return;
  music->clip = wanted;
  music->loop = true;
  if (wanted)
    music->Play();
  else
    music->Stop();
}

void UiSounds::Reflect(TypeBuilder<UiSounds>& t) {
  t.Field("click", &UiSounds::click);
  t.Field("win", &UiSounds::win);
  t.Field("lose", &UiSounds::lose);
  t.Field("menuMusic", &UiSounds::menuMusic);
  t.Field("siteAmbience", &UiSounds::siteAmbience);
  t.Field("effects", &UiSounds::effects);
  t.Field("music", &UiSounds::music);
  t.Static("instance", &UiSounds::instance, kReadOnly);
  t.Field("lastPlayed", &UiSounds::lastPlayed, kReadOnly | kNotSerialized);
  t.Field("played", &UiSounds::played, kReadOnly | kNotSerialized);
  t.Op("PlayClick", &UiSounds::PlayClick);
  t.Op("PlayWin", &UiSounds::PlayWin);
  t.Op("PlayLose", &UiSounds::PlayLose);
}

WORKSITE_COMPONENT(UiSounds)

}  // namespace ws
