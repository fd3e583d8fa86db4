/*
 * Copies the component's look into the shared RenderSettings when enabled and puts defaults back
 * when disabled; a field changed in between reaches the settings only at the next OnEnable.
 */
#include "platform/render/Sky.h"

#include "platform/core/Reflection.h"
#include "platform/render/RenderSettings.h"

namespace ws {

void Sky::OnEnable() {
  RenderSettings& r = RenderSettings::Get();
  r.skyZenith = zenith;
  r.skyHorizon = horizon;
  r.skyGround = ground;
  r.hillHeight = hillHeight;
  r.hillColor = hillColor;
  r.skylineHeight = skylineHeight;
  r.skylineColor = skylineColor;
  r.sunGlow = sunGlow;
  r.sunColor = sunColor;
}

void Sky::OnDisable() {
  RenderSettings& r = RenderSettings::Get();
  // A fresh object carries the member initialisers, so no default value is repeated here.
  const RenderSettings defaults;
  r.skyZenith = defaults.skyZenith;
  r.skyHorizon = defaults.skyHorizon;
  r.skyGround = defaults.skyGround;
  // These three default to 0, which turns hills, skyline and glow off, so their colours can stay
  // as last set.
  r.hillHeight = defaults.hillHeight;
  r.skylineHeight = defaults.skylineHeight;
  r.sunGlow = defaults.sunGlow;
}

void Sky::Reflect(TypeBuilder<Sky>& t) {
  t.Field("zenith", &Sky::zenith);
  t.Field("horizon", &Sky::horizon);
  t.Field("ground", &Sky::ground);
  t.Field("hillHeight", &Sky::hillHeight);
  t.Field("hillColor", &Sky::hillColor);
  t.Field("skylineHeight", &Sky::skylineHeight);
  t.Field("skylineColor", &Sky::skylineColor);
  t.Field("sunGlow", &Sky::sunGlow);
  t.Field("sunColor", &Sky::sunColor);
}

WORKSITE_COMPONENT(Sky)

}  // namespace ws
