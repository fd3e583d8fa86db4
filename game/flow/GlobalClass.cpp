#include "game/flow/GlobalClass.h"

#include "platform/core/Engine.h"

namespace ws {

void GlobalClass::Reflect(TypeBuilder<GlobalClass>& t) {
  t.Static("startlevel", &GlobalClass::startlevel);
}

WORKSITE_RECORD(GlobalClass)

namespace {
// A fresh engine (tests, a new scenario) starts with no level chosen.
const bool kResetHook = [] {
  Engine::AddResetHook([] { GlobalClass::startlevel = 0; });
  return true;
}();
}  // namespace

}  // namespace ws
