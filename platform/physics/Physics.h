// World-wide physics: gravity, ray casts, the layer collision matrix and settings data.
//
// Ray casts see the colliders as they are now (objects moved by code since the last
// step are taken where they stand). A ray that starts inside a collider does not report
// that collider; mesh colliders report the texture coordinate of the hit.
//
// Settings data (any Value of this form):
//   {"gravity": [0, -9.81, 0],
//    "layers": {"8": "Load", "9": "Hook"},          // names of user layers
//    "ignoreCollisions": [["Load", "Hook"], [8, 8]], // pairs that neither collide nor trigger
//    "queriesHitTriggers": true}
// The settings file, content/config/physics.json, holds it under "physics" (it shares
// the configuration folder with the other settings). It is loaded without being asked
// for: on the first use of the physics world in a run, and again on the first use after
// Engine::Reset unless code installed settings (ApplySettings, LoadSettings,
// ResetSettings), which then stay. A missing file keeps the defaults; a bad one logs
// one line naming it and keeps them too.
#pragma once

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace ws {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
class Value;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  Transform* transform = nullptr;    // the collider's transform
  Rigidbody* rigidbody = nullptr;    // the body the collider moves with, if any
  Vector3 point{0};                  // world
  Vector3 normal{0};                 // world, unit, facing the ray
  float distance = 0;                // metres from the origin
  Vector2 textureCoord{0, 0};        // mesh colliders with texture coordinates; else 0
  int triangleIndex = -1;            // mesh colliders
};

namespace Physics {
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr int AllLayers = -1;
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

Vector3 gravity();  // default (0, -9.81, 0)
void SetGravity(const Vector3& g);
// Whether ray casts report trigger colliders (default true).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool on);

// Nearest hit along `direction` (any length) within maxDistance on the layers of
// `layerMask`.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers);

// The layer collision matrix: ignored pairs neither collide nor report triggers.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

// Applies settings data (form above) over the settings in use. Bad entries are logged
// with `source` and skipped.
void ApplySettings(const Value& settings, std::string_view source);
// Reads a settings file (the form above, or the settings file's) over the settings in
// use; false, and the settings unchanged, for a missing or malformed file.
bool LoadSettings(std::string_view path);
// Back to defaults: gravity, matrix, layer names, queriesHitTriggers.
void ResetSettings();
// The settings file loaded on first use; SetSettingsFile("") restores the default. Setting
// it drops the settings in use: the next use loads that file.
std::string settingsFile();
void SetSettingsFile(std::string_view path);

// Text dump of bodies, colliders and current contacts, for scenario scripts.
std::string Dump();
}  // namespace Physics

// Layer names and masks. Layers 0..31; built in: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI"; the rest are named by settings data.
namespace LayerMask {
int NameToLayer(std::string_view name);  // -1 when unknown
std::string LayerToName(int layer);      // "" when unnamed
void SetLayerName(int layer, std::string_view name);
// Mask of the named layers (unknown names are ignored).
int GetMask(std::initializer_list<std::string_view> names);
}  // namespace LayerMask

}  // namespace ws
