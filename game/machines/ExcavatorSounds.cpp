/*
 * Compares both stored axis values with 0 each frame and calls Play or Stop only when the source's
 * state disagrees, so a running loop is not restarted.
 */
#include "game/machines/ExcavatorSounds.h"

#include "platform/core/Reflection.h"

namespace ws {

void ExcavatorSounds::Update() {
  if (!excavator || !hydraulics) return;
  const bool moving = excavator->StateBody != 0 || excavator->StateLBow != 0;
  if (moving && !hydraulics->isPlaying()) hydraulics->Play();
  if (!moving && hydraulics->isPlaying()) hydraulics->Stop();
}

void ExcavatorSounds::Reflect(TypeBuilder<ExcavatorSounds>& t) {
  t.Field("excavator", &ExcavatorSounds::excavator);
  t.Field("hydraulics", &ExcavatorSounds::hydraulics);
}

WORKSITE_COMPONENT(ExcavatorSounds)

}  // namespace ws
