/*
 * Forwards two button operations to the cross-promotion panel, which is looked up again on each
 * press.
 */
#include "ads/TestPromo.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "promo/CrossPromo.h"

namespace ws {

namespace {
// Returns the first panel found in scene order. Objects inactive in the hierarchy are passed over,
// so the buttons do nothing while the panel's object is inactive.
CrossPromo* FindPanel() {
  for (Scene* scene : SceneManager::LoadedScenes())
    for (const auto& object : scene->objects())
      if (object->activeInHierarchy())
        if (CrossPromo* panel = object->GetComponent<CrossPromo>()) return panel;
  return nullptr;
}
}  // namespace

void TestPromo::btnPelmoShowAds() {
  if (CrossPromo* panel = FindPanel()) panel->showPelmoAds();
}

void TestPromo::btnPelmoRequestAds() {
  if (CrossPromo* panel = FindPanel()) panel->requestPelmoAds();
}

void TestPromo::Reflect(TypeBuilder<TestPromo>& t) {
  t.Op("btnPelmoShowAds", &TestPromo::btnPelmoShowAds);
  t.Op("btnPelmoRequestAds", &TestPromo::btnPelmoRequestAds);
}

WORKSITE_COMPONENT(TestPromo)

}  // namespace ws
