/*
 * Turns the crane's stored inputs into on/off states and hands each, with its source, to one
 * helper, so the two loops run independently.
 */
#include "game/machines/GantrySounds.h"

#include "platform/core/Reflection.h"

namespace ws {

namespace {
void Follow(AudioSource* source, bool on) {
  // An unassigned source is skipped, leaving the other loop working.
  if (!source) return;
  if (on && !source->isPlaying()) source->Play();
  if (!on && source->isPlaying()) source->Stop();
}
}  // namespace

void GantrySounds::Update() {
  if (!crane) return;
  Follow(travel.get(), crane->body1_input != 0 || crane->body2_input != 0);
  Follow(winch.get(), crane->rope_input != 0);
}

void GantrySounds::Reflect(TypeBuilder<GantrySounds>& t) {
  t.Field("crane", &GantrySounds::crane);
  t.Field("travel", &GantrySounds::travel);
  t.Field("winch", &GantrySounds::winch);
}

WORKSITE_COMPONENT(GantrySounds)

}  // namespace ws
