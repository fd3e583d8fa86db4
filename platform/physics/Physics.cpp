/*
 * Holds the physics settings and layer names, and passes ray casts on to PhysicsScene.
 * GetPhysicsSettings loads the settings file on first use, and the setters go through it, so a
 * later load cannot overwrite what they set. Apply reads a parsed value through those same
 * setters, whether it came from the file or from code. The recorded source decides whether a
 * reload request discards the settings.
 */
#include "platform/physics/Physics.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Value.h"
#include "platform/physics/PhysicsScene.h"

namespace ws {

namespace {

// Where the settings in use came from. Settings from the file are loaded again after
// Engine::Reset (a fresh run); settings installed by code (a test) stay.
enum class SettingsSource { NotLoaded, File, Code };

struct SettingsState {
  PhysicsSettings settings;
  SettingsSource source = SettingsSource::NotLoaded;
  std::string file;  // "": physics.json in the configuration folder
};

SettingsState& State() {
  // Never destroyed, like the physics scene that reads it.
  static auto* state = new SettingsState;
  return *state;
}

// Declared early because ReadFile needs it, while its body uses the Physics functions below.
void Apply(const Value& v, const std::string& where);

// The file's settings over the defaults. Returns false when the file is missing or bad
// (one log line for a bad one); the defaults stay then.
bool ReadFile(const std::string& path) {
  std::ifstream in{path};
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  JsonParseResult r = ParseJson(text.str());
  if (!r.ok()) {
    Log::Error(path + ": " + r.error + " (physics settings: keeping the defaults)");
    return false;
  }
  // The file sits in the configuration folder, so its settings are under "physics".
  const Value* physics = r.value.isObject() ? r.value.find("physics") : nullptr;
  // Without a "physics" member the root itself is applied, so a file may hold the settings
  // directly.
  Apply(physics ? *physics : r.value, path);
  // True even when Apply logged bad entries: the file was read, and its valid entries are in use.
  return true;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// A layer given by number or by name; -1 when neither.
int LayerOf(const Value& v) {
  if (v.isNumber()) {
    double d = v.asNumber();
    // The range is tested before the cast, which is undefined for values an int cannot hold. 8.0
    // gives 8, while 8.5 and NaN give -1.
    return d >= 0 && d < 32 && d == static_cast<int>(d) ? static_cast<int>(d) : -1;
  }
  if (v.isString()) return LayerMask::NameToLayer(v.asString());
  return -1;
}

}  // namespace

namespace Physics {

Vector3 gravity() { return GetPhysicsSettings().gravity; }

void SetGravity(const Vector3& g) {
  // Stored first, since this call may load the file and set the file's gravity; the scene then
  // gets the new value last.
  GetPhysicsSettings().gravity = g;
  PhysicsScene::Get().SetGravity(g);
}

bool queriesHitTriggers() { return GetPhysicsSettings().queriesHitTriggers; }
void SetQueriesHitTriggers(bool on) { GetPhysicsSettings().queriesHitTriggers = on; }

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask) {
  return PhysicsScene::Get().Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
  assert(ValidLayer(a) && ValidLayer(b) && "layers are 0..31");
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  PhysicsSettings& s = GetPhysicsSettings();
  if (ignore) {
    // Both masks change together, so the answer does not depend on the order of the layers. For 8
    // and 9, bit 9 leaves mask 8 and bit 8 leaves mask 9.
    s.collideMask[a] &= ~(1 << b);
    s.collideMask[b] &= ~(1 << a);
  } else {
    s.collideMask[a] |= 1 << b;
    s.collideMask[b] |= 1 << a;
  }
}

bool GetIgnoreLayerCollision(int a, int b) {
  // An invalid layer is reported as not ignored.
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return !GetPhysicsSettings().Collide(a, b);
}

void ApplySettings(const Value& v, std::string_view source) {
  GetPhysicsSettings();  // what is not given keeps the file's values
  Apply(v, std::string(source));
  State().source = SettingsSource::Code;
}

bool LoadSettings(std::string_view path) {
  GetPhysicsSettings();
  // Applied over the current settings, not over fresh defaults. On failure the settings and their
  // source stay as they were.
  if (!ReadFile(std::string(path))) return false;
  State().source = SettingsSource::Code;
  return true;
}

void ResetSettings() {
  State().settings = PhysicsSettings();
  // Counts as set by code, so the next use does not load the file over these defaults.
  State().source = SettingsSource::Code;
  PhysicsScene::Get().SetGravity(State().settings.gravity);
}

std::string settingsFile() {
  const std::string& f = State().file;
  return f.empty() ? Settings::DefaultFolder() + "/physics.json" : f;
}

void SetSettingsFile(std::string_view path) {
  State().file = std::string(path);
  // The next use starts from defaults and reads this file, discarding even settings installed by
  // code.
  State().source = SettingsSource::NotLoaded;
}

std::string Dump() { return PhysicsScene::Get().Dump(); }

}  // namespace Physics

namespace {

// Every key is optional, and a bad entry is logged and skipped while the others still apply.
void Apply(const Value& v, const std::string& where) {
  if (!v.isObject()) {
    Log::Error(where + ": physics settings must be an object");
    return;
  }
  if (const Value* g = v.find("gravity")) {
    if (g->isArray() && g->size() == 3 && g->asArray()[0].isNumber() &&
        g->asArray()[1].isNumber() && g->asArray()[2].isNumber())
      Physics::SetGravity(Vector3(g->asArray()[0].asNumber(), g->asArray()[1].asNumber(),
                                  g->asArray()[2].asNumber()));
    else
      Log::Error(where + ": gravity: expected [x, y, z]");
  }
  if (const Value* layers = v.find("layers")) {
    if (!layers->isObject()) {
      Log::Error(where + ": layers: expected {\"8\": \"Name\", ...}");
    } else {
      for (const auto& [key, name] : layers->asObject()) {
        int layer = -1;
        try {
          // Throws for a key that does not start with a number or does not fit an int; the layer
          // then stays -1 and is reported below.
          layer = std::stoi(key);
        } catch (...) {
        }
        if (!ValidLayer(layer) || !name.isString())
          Log::Error(where + ": layers." + key + ": expected a layer 0..31 and a name");
        else
          LayerMask::SetLayerName(layer, name.asString());
      }
    }
  }
  // Read after the layer names, so pairs can use names given in the same value. Pairs are only
  // added; one ignored earlier stays ignored when it is not listed.
  if (const Value* pairs = v.find("ignoreCollisions")) {
    if (!pairs->isArray()) {
      Log::Error(where + ": ignoreCollisions: expected a list of [layer, layer] pairs");
    } else {
      for (size_t i = 0; i < pairs->size(); ++i) {
        const Value& p = pairs->asArray()[i];
        int a = p.isArray() && p.size() == 2 ? LayerOf(p.asArray()[0]) : -1;
        int b = p.isArray() && p.size() == 2 ? LayerOf(p.asArray()[1]) : -1;
        if (a < 0 || b < 0)
          Log::Error(where + ": ignoreCollisions[" + std::to_string(i) + "]: unknown layer");
        else
          Physics::IgnoreLayerCollision(a, b, true);
      }
    }
  }
  if (const Value* q = v.find("queriesHitTriggers")) {
    if (q->isBool())
      Physics::SetQueriesHitTriggers(q->asBool());
    else
      Log::Error(where + ": queriesHitTriggers: expected true or false");
  }
}

}  // namespace

// Never triggers a load, so before the first use it gives the built-in defaults.
PhysicsSettings& CurrentPhysicsSettings() { return State().settings; }

PhysicsSettings& GetPhysicsSettings() {
  SettingsState& s = State();
  if (s.source == SettingsSource::NotLoaded) {
    s.source = SettingsSource::File;  // first: applying the file reads the settings too
    // Starts from defaults, so on a reload nothing from the previous run survives in keys the file
    // leaves out.
    s.settings = PhysicsSettings();
    ReadFile(Physics::settingsFile());
    // Needed even when the file is missing or gives no gravity, so that the scene gets the
    // default.
    PhysicsScene::Get().SetGravity(s.settings.gravity);
  }
  return s.settings;
}

void ReloadPhysicsSettingsOnNextUse() {
  // Only marks the settings as stale; they stay readable through CurrentPhysicsSettings until the
  // next GetPhysicsSettings loads them again.
  if (State().source == SettingsSource::File) State().source = SettingsSource::NotLoaded;
}

namespace LayerMask {

int NameToLayer(std::string_view name) {
  const PhysicsSettings& s = GetPhysicsSettings();
  for (int i = 0; i < 32; ++i)
    if (!s.layerNames[i].empty() && s.layerNames[i] == name) return i;
  return -1;
}

std::string LayerToName(int layer) {
  return ValidLayer(layer) ? GetPhysicsSettings().layerNames[layer] : std::string();
}

void SetLayerName(int layer, std::string_view name) {
  assert(ValidLayer(layer) && "layers are 0..31");
  if (ValidLayer(layer)) GetPhysicsSettings().layerNames[layer] = std::string(name);
}

int GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
  return mask;
}

}  // namespace LayerMask

}  // namespace ws
