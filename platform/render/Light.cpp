/*
 * Keeps the enabled lights in one shared list and picks the frame's main light from it. Lights
 * join in OnEnable, which also ensures the Render hook exists, and leave in OnDisable or
 * OnDestroy.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Graphics.h"

namespace ws {

namespace {
detail::EnabledList<Light>& Lights() {
  static detail::EnabledList<Light> list;
  return list;
}
}  // namespace

// The strict comparison lets the earlier light in the list win a tie: intensities 1, 2, 2 give the
// second. Returns nullptr when no light is enabled.
Light* Light::main() {
  Light* best = nullptr;
  for (Light* l : Lights().items)
    if (!best || l->intensity > best->intensity) best = l;
  return best;
}

Vector3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() {
  Lights().Add(this);
  Graphics::EnsureHooked();
}
void Light::OnDisable() { Lights().Remove(this); }
void Light::OnDestroy() { Lights().Remove(this); }

void Light::Reflect(TypeBuilder<Light>& t) {
  t.Property("enabled", &Component::enabled, &Component::SetEnabled);
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("ambient", &Light::ambient);
  t.Field("shadows", &Light::shadows);
  t.Field("shadowStrength", &Light::shadowStrength);
  t.Field("shadowDistance", &Light::shadowDistance);
}

WORKSITE_COMPONENT(Light)

}  // namespace ws
