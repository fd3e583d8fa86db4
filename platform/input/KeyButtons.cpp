#include "platform/input/KeyButtons.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ws::KeyButtons {

namespace {

// Pointer ids of keys pressing buttons: below every finger, mouse and script id.
constexpr int kKeyPointerBase = -3000;
constexpr const char* kCaptionName = "KeyCaption";

struct State {
  std::map<std::string, std::vector<KeyCode>, std::less<>> table;
  bool loaded = false;
  std::map<KeyCode, std::vector<Ref<Button>>> held;  // buttons each key holds down now
};

State& S() {
  static State s;
  return s;
}

void EnsureTable() {
  State& s = S();
  if (s.loaded) return;
  s.loaded = true;
  // Tests and tools may point at another table ("input.keyTable").
  const std::string path =
      Settings::GetString("input.keyTable", Settings::DefaultFolder() + "/input.json");
  if (std::ifstream(path).good())
    LoadTable(path);
  else if (Settings::Has("input.keyTable"))
    Log::Error("Key table " + path + ": cannot read the file");
}

PointerEventData KeyPointer(KeyCode key, GameObject* pressed) {
  PointerEventData e;
  e.pointerId = kKeyPointerBase - static_cast<int>(key);
  e.pressed = pressed;
  return e;
}

Button* ButtonAt(std::string_view path) {
  GameObject* go = GameObject::FindByPath(path);
  return go ? go->GetComponent<Button>() : nullptr;
}

void Press(KeyCode key) {
  State& s = S();
  for (const auto& [path, keys] : s.table) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
    Button* b = ButtonAt(path);
    if (!b || b->isPressed() || !b->IsReachable()) continue;
    PointerEventData e = KeyPointer(key, &b->gameObject());
    if (b->OnPointerDown(e)) s.held[key].push_back(b);
  }
}

void Release(KeyCode key) {
  State& s = S();
  auto it = s.held.find(key);
  if (it == s.held.end()) return;
  std::vector<Ref<Button>> buttons = std::move(it->second);
  s.held.erase(it);
  for (const Ref<Button>& ref : buttons) {
    Button* b = ref.get();
    if (!b || !b->isPressed()) continue;  // gone, or let go as it was hidden
    PointerEventData e = KeyPointer(key, &b->gameObject());
    b->OnPointerUp(e, true);
    if (b->IsReachable()) b->OnPointerClick(e);
  }
}

void CaptionScene(Scene& scene, LoadSceneMode) {
  if (Application::platform() != RuntimePlatform::Other) return;
  EnsureTable();
  for (const auto& [path, keys] : S().table) {
    Button* b = ButtonAt(path);
    if (b && b->gameObject().scene() == &scene) Caption(*b);
  }
}

}  // namespace

bool LoadTable(const std::string& path) {
  State& s = S();
  s.loaded = true;
  s.table.clear();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  JsonParseResult r = ParseJson(text.str());
  if (!in || !r.ok()) {
    Log::Error("Key table " + path + ": " + (in ? r.error : std::string("cannot read the file")));
    return false;
  }
  const Value* input = r.value.isObject() ? r.value.find("input") : nullptr;
  if (!input || !input->isObject()) return true;  // the file configures something else
  bool ok = true;
  if (input->find("axes")) {
    Log::Error("Key table " + path +
               ": input.axes: keys feed no axes; name them per button under input.buttons");
    ok = false;
  }
  const Value* buttons = input->find("buttons");
  if (!buttons) return ok;
  if (!buttons->isObject()) {
    Log::Error("Key table " + path + ": input.buttons must map button paths to key lists");
    return false;
  }
  for (const auto& [button, list] : buttons->asObject()) {
    if (button.starts_with("//")) continue;  // a comment
    std::vector<KeyCode> keys;
    std::string error;
    if (!button.starts_with("/")) error = "a button path starts with \"/\"";
    if (error.empty() && !list.isArray()) error = "expected a list of key names";
    if (error.empty())
      for (const Value& v : list.asArray()) {
        std::optional<KeyCode> k = v.isString() ? KeyCodeFromName(v.asString()) : std::nullopt;
        if (!k || *k == KeyCode::None) {
          error = "unknown key " + (v.isString() ? "\"" + v.asString() + "\"" : ToJson(v));
          break;
        }
        keys.push_back(*k);
      }
    if (!error.empty()) {
      Log::Error("Key table " + path + ": input.buttons." + button + ": " + error);
      ok = false;
      continue;
    }
    s.table[button] = std::move(keys);
  }
  return ok;
}

void SetKeys(std::string_view path, std::vector<KeyCode> keys) {
  EnsureTable();
  if (keys.empty()) {
    if (auto it = S().table.find(path); it != S().table.end()) S().table.erase(it);
    return;
  }
  S().table[std::string(path)] = std::move(keys);
}

void AddKey(std::string_view path, KeyCode key) {
  if (key == KeyCode::None || key == KeyCode::Count) return;
  EnsureTable();
  std::vector<KeyCode>& keys = S().table[std::string(path)];
  if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
  keys.push_back(key);
  if (Application::platform() == RuntimePlatform::Other)
    if (Button* b = ButtonAt(path)) Caption(*b);
}

void RemoveKey(std::string_view path, KeyCode key) {
  EnsureTable();
  auto it = S().table.find(path);
  if (it == S().table.end()) return;
  std::erase(it->second, key);
  if (it->second.empty()) S().table.erase(it);
  if (Application::platform() == RuntimePlatform::Other)
    if (Button* b = ButtonAt(path)) Caption(*b);
}

std::vector<KeyCode> KeysOf(std::string_view path) {
  EnsureTable();
  auto it = S().table.find(path);
  return it == S().table.end() ? std::vector<KeyCode>{} : it->second;
}

bool NamesKey(KeyCode key) {
  EnsureTable();
  for (const auto& [path, keys] : S().table)
    if (std::find(keys.begin(), keys.end(), key) != keys.end() && ButtonAt(path)) return true;
  return false;
}

std::string CaptionName(KeyCode key) {
  switch (key) {
    case KeyCode::UpArrow:
      return "Up";
    case KeyCode::DownArrow:
      return "Down";
    case KeyCode::LeftArrow:
      return "Left";
    case KeyCode::RightArrow:
      return "Right";
    case KeyCode::Return:
      return "Enter";
    case KeyCode::Escape:
      return "Esc";
    default:
      break;
  }
  std::string name = KeyCodeName(key);
  if (name.starts_with("Alpha")) name = name.substr(5);  // "Alpha1" -> "1"
  return name;
}

void Caption(Button& button) {
  const std::vector<KeyCode> keys = KeysOf(button.gameObject().path());
  Transform* existing = button.transform().Find(kCaptionName);
  if (keys.empty()) {
    if (existing) Destroy(&existing->gameObject());
    return;
  }
  Text* text = existing ? existing->gameObject().GetComponent<Text>() : nullptr;
  if (!text) {
    GameObject* go = GameObject::Create(kCaptionName, button.gameObject().scene());
    go->transform().SetParent(&button.transform(), false);
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
    rect->anchoredPosition = {-5, -3};
    rect->sizeDelta = {80, 18};
    text = go->AddComponent<Text>();
    text->fontSize = 13;
    text->alignment = TextAnchor::UpperRight;
    text->wrap = false;
    text->raycastTarget = false;
    // In the colour of the button's own label, a little fainter.
    Color color = Color::White();
    if (Transform* label = button.transform().Find("Label"))
      if (const Text* t = label->gameObject().GetComponent<Text>()) color = t->color;
    color.a *= 0.75f;
    text->color = color;
  }
  text->text = CaptionName(keys.front());
}

void Install() {
  static bool subscribed = false;  // the scene manager's callbacks outlive engine resets
  if (subscribed) return;
  subscribed = true;
  SceneManager::sceneLoaded.Subscribe(CaptionScene);
}

void OnKey(KeyCode key, bool down) {
  if (down)
    Press(key);
  else
    Release(key);
}

void Reset() { S() = State(); }

}  // namespace ws::KeyButtons
