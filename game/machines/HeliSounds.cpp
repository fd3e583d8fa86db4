/*
 * Requires cancontrol as well as a rope input, so taking control away stops the loop even if
 * StateRope still holds a nonzero value.
 */
#include "game/machines/HeliSounds.h"

#include "platform/core/Reflection.h"

namespace ws {

void HeliSounds::Update() {
  if (!panel || !winch) return;
  const bool on = panel->cancontrol && panel->StateRope != 0;
  if (on && !winch->isPlaying()) winch->Play();
  if (!on && winch->isPlaying()) winch->Stop();
}

void HeliSounds::Reflect(TypeBuilder<HeliSounds>& t) {
  t.Field("panel", &HeliSounds::panel);
  t.Field("winch", &HeliSounds::winch);
}

WORKSITE_COMPONENT(HeliSounds)

}  // namespace ws
