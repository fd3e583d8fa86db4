// Random ambient sounds: one clip of `sounds`, drawn at random (every clip eligible),
// plays once on the object's audio source every 1 to 5 seconds for as long as the object
// lives. The source is made almost fully positional (3-D blend 0.99). With no clips
// nothing plays and nothing is scheduled.
//
// Callbacks: Start (takes the source, schedules PlaySounds by name).
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ws {

class RandomSounds : public Component {
 public:
  std::vector<AudioClipPtr> sounds;  // the clips drawn from
  Ref<AudioSource> audio;            // the object's own source, taken at start

  // Plays one clip and schedules the next in 1..5 s.
  void PlaySounds();

  static void Reflect(TypeBuilder<RandomSounds>& t);

 private:
  void Start() override;
};

}  // namespace ws
