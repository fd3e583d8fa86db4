#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace ws {

namespace {

struct State {
  std::array<bool, kKeyCount> keyboard{};   // keyboard and scripts
  std::array<bool, kKeyCount> combined{};   // last combined held state
  std::array<int64_t, kKeyCount> downFrame{}, upFrame{};
  std::vector<std::pair<KeyCode, bool>> queue;
  std::map<std::string, float, std::less<>> scriptAxes;
  std::map<const Object*, std::map<std::string, float, std::less<>>> widgetAxes;
  std::map<const Object*, std::set<KeyCode>> widgetKeys;
  std::map<const Object*, bool> layers;
  std::vector<Input::AxisBinding> bindings;
  bool bindingsLoaded = false;
  float sensitivity = -1;  // < 0: read the setting
  bool hooked = false;
  bool resetHookAdded = false;

  State() {
    downFrame.fill(-1);
    upFrame.fill(-1);
  }
};

State& S() {
  static State s;
  return s;
}

Input::KeyFilter& Filter() {
  static Input::KeyFilter filter;
  return filter;
}

bool Filtered(KeyCode k, bool down) { return Filter() && Filter()(k, down); }

int Index(KeyCode k) { return std::clamp(static_cast<int>(k), 0, kKeyCount - 1); }

bool WidgetHolds(const State& s, KeyCode k) {
  for (const auto& [w, keys] : s.widgetKeys)
    if (keys.count(k)) return true;
  return false;
}

// Recomputes one key's held state from its sources and stamps its transitions.
void Refresh(KeyCode k) {
  State& s = S();
  const int i = Index(k);
  const bool held = s.keyboard[i] || (Input::controlsEnabled() && WidgetHolds(s, k));
  if (held == s.combined[i]) return;
  s.combined[i] = held;
  (held ? s.downFrame : s.upFrame)[i] = Time::frameCount();
}

void RefreshAll() {
  for (int i = 1; i < kKeyCount; ++i) Refresh(static_cast<KeyCode>(i));
}

void ApplyQueue() {
  State& s = S();
  auto queue = std::move(s.queue);
  s.queue.clear();
  for (auto [k, down] : queue) {
    if (Filtered(k, down)) continue;
    s.keyboard[Index(k)] = down;
    Refresh(k);
  }
}

void EnsureBindings() {
  State& s = S();
  if (s.bindingsLoaded) return;
  s.bindingsLoaded = true;
  s.bindings = Input::DefaultBindings();
  std::string path = Settings::DefaultFolder() + "/input.json";
  if (std::ifstream(path).good()) Input::LoadBindings(path);
}

bool ReadKeys(const Value& list, std::vector<KeyCode>& out, std::string& error) {
  if (!list.isArray()) return error = "a list of key names", false;
  out.clear();
  for (const Value& v : list.asArray()) {
    std::optional<KeyCode> k = v.isString() ? KeyCodeFromName(v.asString()) : std::nullopt;
    if (!k) return error = "unknown key " + (v.isString() ? "\"" + v.asString() + "\"" : ToJson(v)), false;
    out.push_back(*k);
  }
  return true;
}

}  // namespace

float Input::GetAxis(std::string_view name) {
  EnsureHooks();
  State& s = S();
  float script = 0;
  if (auto it = s.scriptAxes.find(name); it != s.scriptAxes.end()) script = it->second;
  if (name == "Mouse X" || name == "Mouse Y") {
    if (!controlsEnabled()) return 0;
    const Vector2 d = EventSystem::lookDelta() / Canvas::DefaultScaleFactor() * lookSensitivity();
    return (name == "Mouse X" ? d.x : d.y) + script;
  }
  if (!controlsEnabled()) return 0;
  float sum = script;
  for (const auto& [w, axes] : s.widgetAxes)
    if (auto it = axes.find(name); it != axes.end()) sum += it->second;
  EnsureBindings();
  for (const AxisBinding& b : s.bindings) {
    if (b.axis != name) continue;
    bool neg = std::any_of(b.negative.begin(), b.negative.end(), [&](KeyCode k) { return s.keyboard[Index(k)]; });
    bool pos = std::any_of(b.positive.begin(), b.positive.end(), [&](KeyCode k) { return s.keyboard[Index(k)]; });
    sum += (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
  }
  return std::clamp(sum, -1.0f, 1.0f);
}

bool Input::GetKey(KeyCode k) {
  EnsureHooks();
  return S().combined[Index(k)];
}
bool Input::GetKeyDown(KeyCode k) {
  EnsureHooks();
  return S().downFrame[Index(k)] == Time::frameCount() && S().combined[Index(k)];
}
bool Input::GetKeyUp(KeyCode k) {
  EnsureHooks();
  return S().upFrame[Index(k)] == Time::frameCount() && !S().combined[Index(k)];
}
bool Input::GetKey(std::string_view name) {
  auto k = KeyCodeFromName(name);
  return k && GetKey(*k);
}
bool Input::GetKeyDown(std::string_view name) {
  auto k = KeyCodeFromName(name);
  return k && GetKeyDown(*k);
}
bool Input::GetKeyUp(std::string_view name) {
  auto k = KeyCodeFromName(name);
  return k && GetKeyUp(*k);
}
bool Input::anyKey() {
  const auto& c = S().combined;
  return std::any_of(c.begin() + 1, c.end(), [](bool b) { return b; });
}

bool Input::controlsEnabled() {
  const auto& layers = S().layers;
  if (layers.empty()) return true;
  return std::any_of(layers.begin(), layers.end(), [](const auto& l) { return l.second; });
}

float Input::lookSensitivity() {
  State& s = S();
  if (s.sensitivity < 0) s.sensitivity = Settings::GetFloat("input.lookSensitivity", 1);
  return s.sensitivity;
}
void Input::SetLookSensitivity(float v) { S().sensitivity = std::max(0.0f, v); }

void Input::SetAxis(std::string_view name, float value) {
  EnsureHooks();
  auto& axes = S().scriptAxes;
  if (value == 0) {
    if (auto it = axes.find(name); it != axes.end()) axes.erase(it);
    return;
  }
  axes[std::string(name)] = value;
}

void Input::QueueKey(KeyCode key, bool down) {
  EnsureHooks();
  if (key == KeyCode::None || key == KeyCode::Count) return;
  S().queue.emplace_back(key, down);
}

void Input::ApplyKey(KeyCode key, bool down) {
  EnsureHooks();
  if (key == KeyCode::None || key == KeyCode::Count || Filtered(key, down)) return;
  S().keyboard[Index(key)] = down;
  Refresh(key);
}

void Input::SetWidgetAxis(const Object* widget, std::string_view axis, float value) {
  if (axis.empty()) return;
  auto& axes = S().widgetAxes[widget];
  if (value == 0) {
    if (auto it = axes.find(axis); it != axes.end()) axes.erase(it);
    if (axes.empty()) S().widgetAxes.erase(widget);
    return;
  }
  axes[std::string(axis)] = value;
}

void Input::SetWidgetKey(const Object* widget, KeyCode key, bool held) {
  EnsureHooks();
  if (key == KeyCode::None || key == KeyCode::Count) return;
  auto& keys = S().widgetKeys[widget];
  if (held) keys.insert(key);
  else keys.erase(key);
  if (keys.empty()) S().widgetKeys.erase(widget);
  Refresh(key);
}

void Input::SetKeyFilter(KeyFilter filter) { Filter() = std::move(filter); }

void Input::ReleaseWidget(const Object* widget) {
  State& s = S();
  s.widgetAxes.erase(widget);
  auto it = s.widgetKeys.find(widget);
  if (it == s.widgetKeys.end()) return;
  std::set<KeyCode> keys = std::move(it->second);
  s.widgetKeys.erase(it);
  for (KeyCode k : keys) Refresh(k);
}

std::vector<Input::AxisBinding> Input::DefaultBindings() {
  using K = KeyCode;
  return {
      {"Horizontal", {K::A, K::LeftArrow}, {K::D, K::RightArrow}},
      {"Vertical", {K::S, K::DownArrow}, {K::W, K::UpArrow}},
  };
}

bool Input::LoadBindings(const std::string& path) {
  State& s = S();
  s.bindingsLoaded = true;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  JsonParseResult r = ParseJson(text.str());
  if (!in || !r.ok()) {
    Log::Error("Input bindings " + path + ": " + (in ? r.error : std::string("cannot read the file")));
    return false;
  }
  const Value* axes = r.value.isObject() ? r.value.find("input") : nullptr;
  axes = axes && axes->isObject() ? axes->find("axes") : nullptr;
  if (!axes) return true;  // the file configures something else
  if (!axes->isObject()) {
    Log::Error("Input bindings " + path + ": input.axes must be an object");
    return false;
  }
  std::vector<AxisBinding> result = DefaultBindings();
  bool ok = true;
  for (const auto& [name, binding] : axes->asObject()) {
    AxisBinding b{name, {}, {}};
    std::string error;
    const Value* neg = binding.isObject() ? binding.find("negative") : nullptr;
    const Value* pos = binding.isObject() ? binding.find("positive") : nullptr;
    if (!binding.isObject()) error = "must be an object with \"negative\" and \"positive\" key lists";
    else if (neg && !ReadKeys(*neg, b.negative, error)) error = "negative: " + error;
    else if (pos && !ReadKeys(*pos, b.positive, error)) error = "positive: " + error;
    if (!error.empty()) {
      Log::Error("Input bindings " + path + ": input.axes." + name + ": " + error);
      ok = false;
      continue;
    }
    // The file wins. (The name goes to the lambda as a plain reference: clang 14 cannot
    // capture a structured binding.)
    const std::string& axis = name;
    std::erase_if(result, [&axis](const AxisBinding& d) { return d.axis == axis; });
    result.push_back(std::move(b));
  }
  s.bindings = std::move(result);
  return ok;
}

void Input::SetBindings(std::vector<AxisBinding> bindings) {
  S().bindingsLoaded = true;
  S().bindings = std::move(bindings);
}

const std::vector<Input::AxisBinding>& Input::bindings() {
  EnsureBindings();
  return S().bindings;
}

void Input::RegisterLayer(const Object* layer, bool enabled) {
  EnsureHooks();
  S().layers[layer] = enabled;
  RefreshAll();
}

void Input::UnregisterLayer(const Object* layer) {
  S().layers.erase(layer);
  RefreshAll();
}

void Input::Reset() {
  State& s = S();
  bool hooked = s.hooked, resetHookAdded = s.resetHookAdded;
  s = State();
  s.hooked = hooked;
  s.resetHookAdded = resetHookAdded;
}

void Input::EnsureHooks() {
  State& s = S();
  if (s.hooked) return;
  s.hooked = true;
  Engine::Get().AddHook(FramePhase::Input, ApplyQueue);
  if (!s.resetHookAdded) {
    s.resetHookAdded = true;
    Engine::AddResetHook([] {
      Input::Reset();
      S().hooked = false;
    });
  }
}

}  // namespace ws
