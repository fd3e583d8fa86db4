/*
 * Keeps a running count from paired enter and exit events, filtered by object name. Both handlers
 * must use the same name test, or the count drifts.
 */
#include "game/flow/LoadingObjects.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace ws {

void LoadingObjects::OnTriggerEnter(Collider& other) {
  GameObject& go = other.gameObject();
  if (go.name != objectName) return;
  ++no;
  // Not cleared on exit, so it can refer to an object that has already left.
  gameobject = &go;
  if (go.childObjectCount() > 0) go.childObject(0)->SetActive(false);
}

void LoadingObjects::OnTriggerExit(Collider& other) {
  GameObject& go = other.gameObject();
  if (go.name != objectName) return;
  --no;
  if (go.childObjectCount() > 0) go.childObject(0)->SetActive(true);
}

void LoadingObjects::Reflect(TypeBuilder<LoadingObjects>& t) {
  t.Field("objectName", &LoadingObjects::objectName);
  t.Field("no", &LoadingObjects::no);
  t.Field("gameobject", &LoadingObjects::gameobject);
}

WORKSITE_COMPONENT(LoadingObjects)

}  // namespace ws
