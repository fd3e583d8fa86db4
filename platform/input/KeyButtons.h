// Keys are buttons: on desktop a key acts only through the on-screen button it stands
// for, and only while a player could press that button with a finger.
//
// The key table names, for each button by its object path, the keys that stand for it:
// content/config/input.json, {"input": {"buttons": {"/Canvas/Controls/X/Release":
// ["Space"], ...}}} (the setting "input.keyTable" names another file). A key of the table going
// down presses every button that names it and is reachable at that moment (Button::IsReachable:
// shown, interactable, nothing on top at its centre, no ad over it); going up it lets them go, and
// an action button that is still reachable then raises its click, as a finger lifted over it would.
// A hold button pressed by its key feeds its axis and its key while the key is held. A table key
// pressed while none of its buttons is reachable does nothing until it is pressed again. While a
// button of the table naming a key exists (the menus with their control groups are loaded), the
// keyboard state of that key never reads by itself: Input::GetKey sees it only through a hold
// button standing for it. Keys no present button names (Escape) read as they are.
//
// On desktop (RuntimePlatform::Other) each button of the table found in a scene as it
// loads gets a small caption in its top-right corner naming its first key ("A",
// "Space"), a child "KeyCaption" that takes no touches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"

namespace ws {

class Button;

namespace KeyButtons {

// Replaces the table with "input.buttons" of the JSON file at `path` (a file without
// it leaves the table empty). Each bad entry logs one error naming the file and the
// entry, and is left out. False when anything was wrong.
bool LoadTable(const std::string& path);
// The table entry of the button at `path`; empty keys remove it.
void SetKeys(std::string_view path, std::vector<KeyCode> keys);
// Adds `key` to the entry of `path` (a level's relay adds its key to a menu button).
void AddKey(std::string_view path, KeyCode key);
// Takes `key` out of the entry of `path` again.
void RemoveKey(std::string_view path, KeyCode key);
// The keys standing for the button at `path` (empty when none).
std::vector<KeyCode> KeysOf(std::string_view path);
// Whether some button of the table that names `key` is in a loaded scene now.
bool NamesKey(KeyCode key);
// The short name a caption shows for a key ("A", "Space", "Up").
std::string CaptionName(KeyCode key);
// Puts (or refreshes) the key caption on `button` from the table.
void Caption(Button& button);

// Subscribes the captions to scene loads (once per process; Input does it).
void Install();
// Input calls these: a keyboard or script key changed (after the ad layer's filter).
void OnKey(KeyCode key, bool down);
// Back to a fresh state (the table is read again on next use).
void Reset();

}  // namespace KeyButtons
}  // namespace ws
