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
#include "platform/input/KeyButtons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace ws {

namespace {

struct State {
  std::array<bool, kKeyCount> keyboard{};  // keyboard and scripts
  std::array<bool, kKeyCount> combined{};  // last combined held state
  std::array<int64_t, kKeyCount> downFrame{}, upFrame{};
  std::array<int64_t, kKeyCount> pressFrame{};  // frame the keyboard (or a script) last pressed it
  std::vector<std::pair<KeyCode, bool>> queue;
  std::map<std::string, float, std::less<>> scriptAxes;
  std::map<const Object*, std::map<std::string, float, std::less<>>> widgetAxes;
  std::map<const Object*, std::set<KeyCode>> widgetKeys;
  std::map<const Object*, bool> layers;
  std::map<const Object*, int64_t> widgetSince;       // frame each widget last began feeding
  std::map<const Object*, int64_t> deferredReleases;  // tapped widgets, by frame of the tap
  float scroll = 0;                                   // wheel notches of scrollFrame
  int64_t scrollFrame = -1;
  float queuedScroll = 0;  // a script's notches for the next frame
  float sensitivity = -1;  // < 0: read the setting
  bool hooked = false;
  bool resetHookAdded = false;

  State() {
    downFrame.fill(-1);
    upFrame.fill(-1);
    pressFrame.fill(-1);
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
  // A key that stands for a button acts through the button only (KeyButtons).
  const bool keyboard = s.keyboard[i] && !KeyButtons::NamesKey(k);
  const bool held = keyboard || (Input::controlsEnabled() && WidgetHolds(s, k));
  if (held == s.combined[i]) return;
  s.combined[i] = held;
  (held ? s.downFrame : s.upFrame)[i] = Time::frameCount();
}

void RefreshAll() {
  for (int i = 1; i < kKeyCount; ++i) Refresh(static_cast<KeyCode>(i));
}

void ReleaseNow(const Object* widget);

// One keyboard or script key change, after the ad layer's filter.
void ApplyOne(KeyCode k, bool down) {
  State& s = S();
  if (s.keyboard[Index(k)] == down) return;
  s.keyboard[Index(k)] = down;
  if (down) s.pressFrame[Index(k)] = Time::frameCount();
  KeyButtons::OnKey(k, down);
  Refresh(k);
}

// Whether letting go of `k` now would end a press of this very frame.
bool TappedNow(const State& s, KeyCode k) {
  return s.keyboard[Index(k)] && s.pressFrame[Index(k)] == Time::frameCount();
}

// The frame's key changes, in order. A key let go in the same frame it went down is let
// go in the next frame instead, so the tap reads as one press; so is anything that
// follows for that key.
void ApplyQueue() {
  State& s = S();
  // Widgets tapped in an earlier frame are let go now (the UI's input work may run
  // before or after this in the frame).
  std::vector<const Object*> due;
  for (auto [w, frame] : s.deferredReleases)
    if (frame < Time::frameCount()) due.push_back(w);
  for (const Object* w : due) {
    s.deferredReleases.erase(w);
    ReleaseNow(w);
  }
  if (s.queuedScroll != 0) {
    Input::ApplyScroll(s.queuedScroll);
    s.queuedScroll = 0;
  }
  auto queue = std::move(s.queue);
  s.queue.clear();
  std::set<KeyCode> deferred;
  for (auto [k, down] : queue) {
    if (deferred.count(k) || (!down && TappedNow(s, k))) {
      deferred.insert(k);
      s.queue.emplace_back(k, down);
      continue;
    }
    if (Filtered(k, down)) continue;
    ApplyOne(k, down);
  }
}

bool Fed(const State& s, const Object* widget) {
  return s.widgetAxes.count(widget) || s.widgetKeys.count(widget);
}

void ReleaseNow(const Object* widget) {
  State& s = S();
  s.widgetAxes.erase(widget);
  s.widgetSince.erase(widget);
  auto it = s.widgetKeys.find(widget);
  if (it == s.widgetKeys.end()) return;
  std::set<KeyCode> keys = std::move(it->second);
  s.widgetKeys.erase(it);
  for (KeyCode k : keys) Refresh(k);
}

// A widget begins feeding: a release still pending from a tap is void.
void Feeding(const Object* widget) {
  State& s = S();
  if (!Fed(s, widget)) s.widgetSince[widget] = Time::frameCount();
  s.deferredReleases.erase(widget);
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
  if (name == "Mouse ScrollWheel")
    return (s.scrollFrame == Time::frameCount() ? s.scroll : 0) + script;
  float sum = script;
  for (const auto& [w, axes] : s.widgetAxes)
    if (auto it = axes.find(name); it != axes.end()) sum += it->second;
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
  if (key == KeyCode::None || key == KeyCode::Count) return;
  State& s = S();
  // Let go in the frame it went down (a quick tap between two polls): next frame. Once
  // a change of this key waits, the ones after it wait too.
  const bool tapped = !down && TappedNow(s, key);
  const bool waiting =
      std::any_of(s.queue.begin(), s.queue.end(), [&](const auto& q) { return q.first == key; });
  if (tapped || waiting) {
    s.queue.emplace_back(key, down);
    return;
  }
  if (Filtered(key, down)) return;
  ApplyOne(key, down);
}

void Input::ApplyScroll(float notches) {
  EnsureHooks();
  State& s = S();
  if (s.scrollFrame != Time::frameCount()) {
    s.scroll = 0;
    s.scrollFrame = Time::frameCount();
  }
  s.scroll += notches;
}

void Input::QueueScroll(float notches) {
  EnsureHooks();
  S().queuedScroll += notches;
}

void Input::SetWidgetAxis(const Object* widget, std::string_view axis, float value) {
  if (axis.empty()) return;
  if (value != 0) Feeding(widget);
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
  if (held) Feeding(widget);
  auto& keys = S().widgetKeys[widget];
  if (held)
    keys.insert(key);
  else
    keys.erase(key);
  if (keys.empty()) S().widgetKeys.erase(widget);
  Refresh(key);
}

void Input::SetKeyFilter(KeyFilter filter) { Filter() = std::move(filter); }

void Input::ReleaseWidget(const Object* widget) {
  State& s = S();
  // Pressed and let go within one frame: it still counts for this frame.
  if (auto it = s.widgetSince.find(widget);
      it != s.widgetSince.end() && it->second == Time::frameCount() && Fed(s, widget)) {
    s.deferredReleases[widget] = Time::frameCount();
    return;
  }
  ReleaseNow(widget);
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
  KeyButtons::Reset();
}

void Input::EnsureHooks() {
  State& s = S();
  if (s.hooked) return;
  s.hooked = true;
  Engine::Get().AddHook(FramePhase::Input, ApplyQueue);
  KeyButtons::Install();
  if (!s.resetHookAdded) {
    s.resetHookAdded = true;
    Engine::AddResetHook([] {
      Input::Reset();
      S().hooked = false;
    });
  }
}

}  // namespace ws
