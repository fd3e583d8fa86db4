/*
 * Makes keys work on-screen controls by sending them the pointer events a finger would. One State
 * holds the table of keys per object path, read from JSON on first use, and what each key holds
 * down now. OnKey passes a change first to the buttons, through Press or Release, and then to the
 * sticks, through MoveSticks. Controls are looked up by path at each key change, so an entry may
 * name an object that is not loaded. The same table supplies the captions put on controls when a
 * scene loads or a button's keys are edited.
 */
#include "platform/input/KeyButtons.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ws::KeyButtons {

namespace {

// Pointer ids of keys pressing buttons: below every finger, mouse and script id.
constexpr int kKeyPointerBase = -3000;
constexpr const char* kCaptionName = "KeyCaption";

// The keys of an on-screen stick's four directions.
enum Direction { kLeft, kRight, kDown, kUp };
// In the order of Direction: LoadTable uses a name's position here as the index into Stick::keys.
constexpr const char* kDirectionNames[] = {"left", "right", "down", "up"};
struct Stick {
  std::array<std::vector<KeyCode>, 4> keys;
  std::set<KeyCode> held;   // its keys held down now, pressed while it could be reached
  bool deflecting = false;  // the keys deflect it now
};

struct State {
  std::map<std::string, std::vector<KeyCode>, std::less<>> table;  // buttons
  std::map<std::string, Stick, std::less<>> sticks;
  bool loaded = false;
  std::map<KeyCode, std::vector<Ref<Button>>> held;  // buttons each key holds down now
};

bool Has(const std::vector<KeyCode>& keys, KeyCode k) {
  return std::find(keys.begin(), keys.end(), k) != keys.end();
}
bool Has(const Stick& stick, KeyCode k) {
  return std::any_of(stick.keys.begin(), stick.keys.end(),
                     [&](const std::vector<KeyCode>& d) { return Has(d, k); });
}

State& S() {
  static State s;
  return s;
}

void EnsureTable() {
  State& s = S();
  if (s.loaded) return;
  // Set before reading, so a missing file is not looked for again at each key. A missing default
  // file just leaves the table empty; only a path named by the setting is worth an error.
  s.loaded = true;
  // Tests and tools may point at another table ("input.keyTable").
  const std::string path =
      Settings::GetString("input.keyTable", Settings::DefaultFolder() + "/input.json");
  if (std::ifstream(path).good())
    LoadTable(path);
  else if (Settings::Has("input.keyTable"))
    Log::Error("Key table " + path + ": cannot read the file");
}

// The press and the release of one key carry the same id, and no two keys share one: Space is 5 in
// KeyCode, so its id is -3005.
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

Joystick* StickAt(std::string_view path) {
  GameObject* go = GameObject::FindByPath(path);
  return go ? go->GetComponent<Joystick>() : nullptr;
}

// A stick's direction keys: held ones pressed while it could be reached deflect it.
void MoveSticks(KeyCode key, bool down) {
  for (auto& entry : S().sticks) {
    const auto& path = entry.first;
    auto& stick = entry.second;  // a plain reference: lambdas below capture it
    if (!Has(stick, key)) continue;
    Joystick* j = StickAt(path);
    if (!j) continue;
    // Let go meanwhile (hidden, or a finger took it): the keys held now no longer count.
    if (stick.deflecting && !j->heldByKeys()) stick.held.clear();
    // A release counts wherever the stick is now, while a press counts only if the stick can be
    // reached. Without that difference a stick covered while its key was down would keep the key
    // in held.
    if (!down)
      stick.held.erase(key);
    else if (EventSystem::Reaches(j->gameObject()))
      stick.held.insert(key);
    auto& keys = stick.keys;  // a plain reference: clang 14 cannot capture a structured binding
    auto& held = stick.held;
    auto any = [&](Direction d) {
      return std::any_of(held.begin(), held.end(), [&](KeyCode k) { return Has(keys[d], k); });
    };
    // Opposite keys cancel. With A on left and D on right, holding both gives x = 1 - 1 = 0 and
    // the stick lets go, but held keeps both keys; lifting A then leaves D and x becomes +1. Two
    // keys of one direction still give 1, not 2.
    const Vector2 v(float(any(kRight)) - float(any(kLeft)), float(any(kUp)) - float(any(kDown)));
    j->SetKeyDeflection(v);
    // Read back from the stick, because it may have refused the keys or been let go by (0, 0). The
    // next key change compares this with heldByKeys to notice a hold that ended by other means.
    stick.deflecting = j->heldByKeys();
  }
}

// "WASD" from the first key of each direction (up, left, down, right).
std::string StickCaption(const Stick& stick) {
  std::string text;
  bool letters = true;
  std::vector<std::string> names;
  for (Direction d : {kUp, kLeft, kDown, kRight}) {
    if (stick.keys[d].empty()) continue;
    names.push_back(CaptionName(stick.keys[d].front()));
    letters = letters && names.back().size() == 1;
  }
  // Single characters run together, as in "WASD"; one longer name puts spaces between them all, as
  // in "Up Left Down Right". This needs a second loop, since letters is known only after the last
  // name.
  for (const std::string& n : names) text += (text.empty() || letters ? "" : " ") + n;
  return text;
}

// One key may press several buttons. A button that is already pressed is passed over and not
// recorded under this key, so letting this key go does not lift a press that a finger or another
// key began.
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
  // The list is taken out of the state before any handler runs, so a handler that leads to another
  // key change cannot alter the list being walked.
  std::vector<Ref<Button>> buttons = std::move(it->second);
  s.held.erase(it);
  for (const Ref<Button>& ref : buttons) {
    Button* b = ref.get();
    if (!b || !b->isPressed()) continue;  // gone, or let go as it was hidden
    PointerEventData e = KeyPointer(key, &b->gameObject());
    b->OnPointerUp(e, true);
    // Asked after the pointer-up, not remembered from the press: a button covered while the key
    // was down, or by its own pointer-up, is let go without a click.
    if (b->IsReachable()) b->OnPointerClick(e);
  }
}

void PutCaption(GameObject& control, const std::string& caption);

void CaptionScene(Scene& scene, LoadSceneMode) {
  // The scene check below passes over controls whose path matches but which belong to a scene
  // other than the one just loaded.
  if (Application::platform() != RuntimePlatform::Other) return;
  EnsureTable();
  for (const auto& [path, keys] : S().table) {
    Button* b = ButtonAt(path);
    if (b && b->gameObject().scene() == &scene) Caption(*b);
  }
  for (const auto& [path, stick] : S().sticks) {
    Joystick* j = StickAt(path);
    if (j && j->gameObject().scene() == &scene) PutCaption(j->gameObject(), StickCaption(stick));
  }
}

}  // namespace

// The old entries go before the file is read, so a failed load leaves an empty table, not the
// previous one. The buttons recorded in State::held stay, so a key that is down during a reload
// still lets its buttons go.
bool LoadTable(const std::string& path) {
  State& s = S();
  s.loaded = true;
  s.table.clear();
  s.sticks.clear();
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
  // Reported, but not the end of the load: the buttons are still read and the result is false.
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
  // Appends the keys of a list and stops at the first bad one, with the reason in error. The comma
  // returns false after the assignment. Keys read before the bad one stay in the vector, which is
  // why the caller drops the whole entry on an error.
  auto readKeys = [](const Value& list, std::vector<KeyCode>& keys, std::string& error) {
    if (!list.isArray()) return error = "expected a list of key names", false;
    for (const Value& v : list.asArray()) {
      std::optional<KeyCode> k = v.isString() ? KeyCodeFromName(v.asString()) : std::nullopt;
      if (!k || *k == KeyCode::None)
        return error = "unknown key " + (v.isString() ? "\"" + v.asString() + "\"" : ToJson(v)),
               false;
      keys.push_back(*k);
    }
    return true;
  };
  for (const auto& [control, entry] : buttons->asObject()) {
    if (control.starts_with("//")) continue;  // a comment
    std::string error;
    std::vector<KeyCode> keys;
    Stick stick;
    if (!control.starts_with("/")) {
      error = "a button path starts with \"/\"";
    } else if (entry.isObject()) {  // a stick: {"left": [...], "right": [...], ...}
      for (const auto& item : entry.asObject()) {
        const std::string& direction = item.first;  // captured by the lambda below
        const auto& list = item.second;
        if (direction.starts_with("//")) continue;
        const std::string& name = direction;  // clang 14 cannot capture a structured binding
        auto d = std::find_if(std::begin(kDirectionNames), std::end(kDirectionNames),
                              [&name](const char* n) { return name == n; });
        if (d == std::end(kDirectionNames))
          error = "a stick's keys are \"left\", \"right\", \"down\" and \"up\", not \"" +
                  direction + "\"";
        else if (!readKeys(list, stick.keys[d - std::begin(kDirectionNames)], error))
          error = direction + ": " + error;
        if (!error.empty()) break;
      }
    } else {
      readKeys(entry, keys, error);
    }
    // A bad entry is left out whole and the loop goes on, so one misspelt key costs one control,
    // not the table.
    if (!error.empty()) {
      Log::Error("Key table " + path + ": input.buttons." + control + ": " + error);
      ok = false;
      continue;
    }
    if (entry.isObject())
      s.sticks[control] = std::move(stick);
    else
      s.table[control] = std::move(keys);
  }
  return ok;
}

// The file is read before the edit, since a first load coming later would clear the table and lose
// it. The same holds for AddKey and RemoveKey.
void SetKeys(std::string_view path, std::vector<KeyCode> keys) {
  EnsureTable();
  if (keys.empty()) {
    if (auto it = S().table.find(path); it != S().table.end()) S().table.erase(it);
    return;
  }
  S().table[std::string(path)] = std::move(keys);
}

// None and Count stand for no key and are ignored. A key already in the entry is not added twice,
// and a new one goes last, so the caption keeps showing the first key.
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
  // An entry without keys is dropped, so the lookups never meet an empty list here. The caption is
  // refreshed after that and disappears if no key is left for the path.
  if (it->second.empty()) S().table.erase(it);
  if (Application::platform() == RuntimePlatform::Other)
    if (Button* b = ButtonAt(path)) Caption(*b);
}

// A button entry wins over a stick entry of the same path. A stick's keys come in the order left,
// right, down, up.
std::vector<KeyCode> KeysOf(std::string_view path) {
  EnsureTable();
  if (auto it = S().table.find(path); it != S().table.end()) return it->second;
  std::vector<KeyCode> keys;
  if (auto it = S().sticks.find(path); it != S().sticks.end())
    for (const std::vector<KeyCode>& d : it->second.keys)
      keys.insert(keys.end(), d.begin(), d.end());
  return keys;
}

// Asks only that the control exists, not that it can be reached: a key stays tied to its button
// while the button is covered or disabled.
bool NamesKey(KeyCode key) {
  EnsureTable();
  for (const auto& [path, keys] : S().table)
    if (Has(keys, key) && ButtonAt(path)) return true;
  for (const auto& [path, stick] : S().sticks)
    if (Has(stick, key) && StickAt(path)) return true;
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
  PutCaption(button.gameObject(), keys.empty() ? std::string() : CaptionName(keys.front()));
}

namespace {
// The caption child of `control` showing `caption`; an empty caption removes it.
void PutCaption(GameObject& control, const std::string& caption) {
  Transform* existing = control.transform().Find(kCaptionName);
  if (caption.empty()) {
    if (existing) Destroy(&existing->gameObject());
    return;
  }
  // An existing caption is reused and only its text changes, so refreshing does not pile up
  // children. Layout and colour are set once, on creation.
  Text* text = existing ? existing->gameObject().GetComponent<Text>() : nullptr;
  if (!text) {
    GameObject* go = GameObject::Create(kCaptionName, control.scene());
    go->transform().SetParent(&control.transform(), false);
    auto* rect = go->AddComponent<RectTransform>();
    // Anchored and pivoted at the top-right corner, so the caption stays 5 units in and 3 down
    // whatever the control's size.
    rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
    rect->anchoredPosition = {-5, -3};
    rect->sizeDelta = {80, 18};
    text = go->AddComponent<Text>();
    text->fontSize = 13;
    text->alignment = TextAnchor::UpperRight;
    text->wrap = false;
    text->raycastTarget = false;
    // In the colour of the control's own label, a little fainter.
    Color color = Color::White();
    if (Transform* label = control.transform().Find("Label"))
      if (const Text* t = label->gameObject().GetComponent<Text>()) color = t->color;
    color.a *= 0.75f;
    text->color = color;
  }
  text->text = caption;
}
}  // namespace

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
  MoveSticks(key, down);
}

// Clears loaded too, so the next use reads the file again and edits made by SetKeys, AddKey and
// RemoveKey are gone.
void Reset() { S() = State(); }

}  // namespace ws::KeyButtons
