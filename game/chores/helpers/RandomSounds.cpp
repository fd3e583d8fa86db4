#include "game/chores/helpers/RandomSounds.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"

namespace ws {

namespace {
constexpr float kSpatialBlend = 0.99f;       // almost fully positional
constexpr float kMinWait = 1, kMaxWait = 5;  // seconds between clips
}  // namespace

void RandomSounds::Start() {
  audio = GetComponent<AudioSource>();
  if (!audio) {
    Log::Error(gameObject().path() + " RandomSounds: no AudioSource on the object");
    return;
  }
  audio->spatialBlend = kSpatialBlend;
  Invoke("PlaySounds", Random::Range(kMinWait, kMaxWait));
}

void RandomSounds::PlaySounds() {
  if (sounds.empty() || !audio) return;
  // Every clip is eligible: the upper end of the integer range is exclusive.
  const int index = Random::Range(0, static_cast<int>(sounds.size()));
  audio->PlayOneShot(sounds[index]);
  Invoke("PlaySounds", Random::Range(kMinWait, kMaxWait));
}

void RandomSounds::Reflect(TypeBuilder<RandomSounds>& t) {
  t.Field("sounds", &RandomSounds::sounds);
  t.Field("audio", &RandomSounds::audio);
  t.Op("PlaySounds", &RandomSounds::PlaySounds);
}

WORKSITE_COMPONENT(RandomSounds)

}  // namespace ws
