/*
 * Tells Input about this control layer: Awake registers it with its current enabled state,
 * OnEnable and OnDisable switch it, and OnDestroy removes it.
 */
#include "platform/input/TouchControls.h"

#include "platform/input/Input.h"

namespace ws {

void TouchControls::Awake() { Input::RegisterLayer(this, isActiveAndEnabled()); }
void TouchControls::OnEnable() { Input::RegisterLayer(this, true); }
void TouchControls::OnDisable() { Input::RegisterLayer(this, false); }
void TouchControls::OnDestroy() { Input::UnregisterLayer(this); }

void TouchControls::Reflect(TypeBuilder<TouchControls>&) {}

}  // namespace ws

WORKSITE_COMPONENT(ws::TouchControls)
