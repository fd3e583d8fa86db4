/*
 * Keeps one object alive across scene loads, guarded by a static flag that the first Awake sets.
 */
#include "game/flow/StayAwake.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ws {

void StayAwake::Awake() {
  if (created) {
    Destroy(&gameObject());
  } else {
    DontDestroyOnLoad(&gameObject());
    created = true;
  }
  Application::SetSleepTimeout(Application::NeverSleep);
}

void StayAwake::Reflect(TypeBuilder<StayAwake>& t) { t.Static("created", &StayAwake::created); }

WORKSITE_COMPONENT(StayAwake)

namespace {
// A fresh engine has no keeper object.
const bool kResetHook = [] {
  // The flag is static and would outlast an engine reset, making the next first keeper destroy
  // itself.
  Engine::AddResetHook([] { StayAwake::created = false; });
  return true;
}();
}  // namespace

}  // namespace ws
