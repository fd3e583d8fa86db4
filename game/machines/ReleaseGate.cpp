/*
 * Decides after each frame's movement whether the hook's load is over its current target, and
 * mirrors the answer onto a button found once at start. The verdict is rebuilt from scratch each
 * time, so no earlier frame's result carries over. Disabling the component hands the button back
 * enabled.
 */
#include "game/machines/ReleaseGate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ws {

void ReleaseGate::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  GameObject* go = GameObject::FindByPath(button);
  bound_ = go ? go->GetComponent<Button>() : nullptr;
  // Without the menus (the gameplay scene on its own) there is no button to gate.
}

void ReleaseGate::LateUpdate() {
  if (idle_ || !bound_ || !hook) return;
  // Nothing held, an index outside positions or an empty target all leave this false.
  over_ = false;
  GameObject* load = hook->picked.get();
  const int index = hook->currentIndex();
  if (load && index >= 0 && index < static_cast<int>(hook->positions.size())) {
    if (Transform* target = hook->positions[index].get()) {
      const Vector3 d = load->transform().position() - target->position();
      // Squared distances avoid a root: with radius 2.5, offsets of 1.5 and 2 give 6.25, just
      // allowed.
      over_ = d.x * d.x + d.z * d.z <= radius * radius && d.y >= -0.5f && d.y <= maxHeight;
    }
  }
  if (bound_->interactable() != over_) bound_->SetInteractable(over_);
}

void ReleaseGate::OnDisable() {
  if (bound_ && !bound_->interactable()) bound_->SetInteractable(true);
  over_ = false;
}

void ReleaseGate::Reflect(TypeBuilder<ReleaseGate>& t) {
  t.Field("hook", &ReleaseGate::hook, kRequired);
  t.Field("button", &ReleaseGate::button, kRequired);
  t.Field("radius", &ReleaseGate::radius);
  t.Field("maxHeight", &ReleaseGate::maxHeight);
  t.Property("overTarget", &ReleaseGate::overTarget, nullptr, kNotSerialized);
}

WORKSITE_COMPONENT(ReleaseGate)

}  // namespace ws
