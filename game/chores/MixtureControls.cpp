/*
 * Start copies the stream's emission settings into `emit`; Update then sets the switch there and
 * passes only that flag on, leaving the stream's other emission settings as they are.
 */
#include "game/chores/MixtureControls.h"

#include "platform/core/Reflection.h"
#include "platform/input/Input.h"

namespace ws {

void MixtureControls::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  emit = particle->emission;
}

void MixtureControls::Update() {
  // Tested again each frame, as the stream can go away after Start.
  if (idle_ || !particle) return;
  _input = Input::GetAxis(input);
  emit.enabled = _input > 0;
  particle->emission.enabled = emit.enabled;
}

void MixtureControls::Reflect(TypeBuilder<MixtureControls>& t) {
  t.Field("input", &MixtureControls::input);
  t.Field("_input", &MixtureControls::_input);
  t.Field("particle", &MixtureControls::particle, kRequired);
  t.Field("emit", &MixtureControls::emit);
}

WORKSITE_COMPONENT(MixtureControls)

}  // namespace ws
