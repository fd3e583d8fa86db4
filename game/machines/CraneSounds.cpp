/*
 * Matches two audio sources to the crane's input states every frame, starting or stopping each one
 * only when its playing state differs from the wanted one.
 */
#include "game/machines/CraneSounds.h"

#include "platform/core/Reflection.h"

namespace ws {

namespace {
// An empty source is skipped, so winch and motor can each be left unset.
void Follow(AudioSource* source, bool on) {
  if (!source) return;
  if (on && !source->isPlaying()) source->Play();
  if (!on && source->isPlaying()) source->Stop();
}
}  // namespace

void CraneSounds::Start() { RequiredSet(*this); }

void CraneSounds::Update() {
  if (!crane) return;
  Follow(winch.get(), crane->StateRope != 0);
  Follow(motor.get(), crane->StateBody != 0 || crane->StateLBow != 0 || crane->StateArm != 0);
}

void CraneSounds::Reflect(TypeBuilder<CraneSounds>& t) {
  t.Field("crane", &CraneSounds::crane, kRequired);
  t.Field("winch", &CraneSounds::winch);
  t.Field("motor", &CraneSounds::motor);
}

WORKSITE_COMPONENT(CraneSounds)

}  // namespace ws
