#include "platform/core/Event.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace ws {

int GameEvent::AddListener(Listener listener) {
  int h = nextHandle_++;
  listeners_.push_back({h, std::make_shared<Listener>(std::move(listener))});
  return h;
}

void GameEvent::RemoveListener(int handle) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
    if (it->handle == handle) {
      listeners_.erase(it);
      return;
    }
}

void GameEvent::RemoveAllListeners() { listeners_.clear(); }

// Runs one persistent call: the operation on the first component of that type on the
// target. A target destroyed since the scene was read is skipped silently, as a
// missing listener would be.
static void RunPersistentCall(const PersistentCall& call) {
  GameObject* target = call.target.get();
  if (!target) return;
  const TypeInfo* type = TypeRegistry::Find(call.component);
  if (!type) {
    Log::Warning("Event call to unknown component type " + call.component);
    return;
  }
  void* self = nullptr;
  if (type == &TypeRegistry::Of<GameObject>()) {
    self = target;
  } else if (Component* c = target->GetComponent(*type)) {
    self = type->fromComponent(c);
  }
  if (!self) {
    Log::Warning("Event target " + target->path() + " has no " + call.component);
    return;
  }
  const OperationInfo* op =
      type->FindOperation(call.operation, call.hasArgument ? &call.argument : nullptr);
  if (!op) {
    Log::Warning("Event call " + call.component + "." + call.operation + " not found");
    return;
  }
  std::string err;
  if (!op->call(self, call.hasArgument ? call.argument : Value(), err))
    Log::Warning("Event call " + call.component + "." + call.operation + ": " + err);
}

void GameEvent::Invoke() {
  // Snapshots: the calls may change this event's lists.
  auto calls = persistentCalls;
  auto listeners = listeners_;
  for (const PersistentCall& c : calls) RunPersistentCall(c);
  for (auto& l : listeners) (*l.fn)();
}

}  // namespace ws
