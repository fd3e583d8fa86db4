// Keyframed clips of local positions and rotations of named objects under an animated
// root, defined in scene data:
//   {"name": "Wave", "loop": true, "tracks": [
//     {"path": "Arm/Hand",                        // relative to the root; "" the root
//      "position": [{"time": 0, "value": [0, 1, 0]}, {"time": 0.5, "value": [0, 1.2, 0]}],
//      "rotation": [{"time": 0, "euler": [0, 0, 0]}, {"time": 0.5, "euler": [0, 0, 45]}]}]}
// Keys are in time order; positions blend linearly, rotations by the shortest arc.
// Before the first key a track holds the first value, after the last key the last one.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace ws {

class Transform;

struct PositionKey {
  float time = 0;    // seconds
  Vector3 value{0};  // local position
  static void Reflect(TypeBuilder<PositionKey>& t);
};

struct RotationKey {
  float time = 0;    // seconds
  Vector3 euler{0};  // local Euler angles, degrees
  static void Reflect(TypeBuilder<RotationKey>& t);
};

struct AnimationTrack {
  std::string path;  // of the animated object, relative to the root
  std::vector<PositionKey> position;
  std::vector<RotationKey> rotation;
  static void Reflect(TypeBuilder<AnimationTrack>& t);
};

struct AnimationClip {
  std::string name;
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // Time of the last key, seconds.
  float length() const;
  // Clip time for `elapsed` seconds of playing: wrapped when looping, else held at the end.
  float ClipTime(float elapsed) const;
  // Poses the tracks' objects under `root` at clip time `t`. `targets` caches the
  // objects per track (filled on first use, refreshed when one is gone).
  void Sample(Transform& root, float t, std::vector<Ref<Transform>>& targets) const;

  static void Reflect(TypeBuilder<AnimationClip>& t);
};

}  // namespace ws
