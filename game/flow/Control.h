// The on-screen control groups. A value is the index of its group in the screen
// manager's `Controls` list, so the scene lists the groups in exactly this order.
#pragma once

#include <cstdint>

#include "platform/core/Reflection.h"

namespace ws {

enum class Control : int32_t {
  Joystick,
  LightAttack,
  Milking,
  ProgressBar,  // carries the progress slider; its first child shows the percentage
  Seeding,
  FishingCast,
  FishingReel,
  FishBar,
  Mount,
  Shoot,
  Crosshair,
  Driving,
  VehicleInOut,
  ExcavatorControls,
  MixtureControls,
  TowerCraneControls,
  MobileCraneControls,
  HelicopterControls,
  FortLifterControls,
};

inline constexpr int kControlCount = 19;

}  // namespace ws

WORKSITE_ENUM(ws::Control, Joystick, LightAttack, Milking, ProgressBar, Seeding, FishingCast,
              FishingReel, FishBar, Mount, Shoot, Crosshair, Driving, VehicleInOut,
              ExcavatorControls, MixtureControls, TowerCraneControls, MobileCraneControls,
              HelicopterControls, FortLifterControls)
