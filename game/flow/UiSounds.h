// The sounds around the screens: a click for every button click (hold buttons excepted:
// the machine controls sound through their machines), the win jingle when the
// level-complete screen shows and the loss sting with the game-over screen, and one
// music loop at a time: the menu music while no level runs, the site ambience while
// the gameplay scene is loaded.
//
// Callbacks: Awake (becomes `instance`, hears every button click), Update (picks the
// loop). Lives in the main scene beside the screen manager.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace ws {

class UiSounds : public Component {
 public:
  AudioClipPtr click;         // 30 ms tick
  AudioClipPtr win;           // level complete
  AudioClipPtr lose;          // game over
  AudioClipPtr menuMusic;     // loop under the menus
  AudioClipPtr siteAmbience;  // loop under a level
  Ref<AudioSource> effects;   // plays the click, the jingle and the sting as one-shots
  Ref<AudioSource> music;     // plays the loop (a music source)
  static inline Ref<UiSounds> instance;
  std::string lastPlayed;  // "click", "win" or "lose": the last effect started
  int played = 0;          // effects started since the scene began

  void PlayClick();
  void PlayWin();
  void PlayLose();

  static void Reflect(TypeBuilder<UiSounds>& t);

 private:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Play(const AudioClipPtr& clip, const char* what);
};

}  // namespace ws
