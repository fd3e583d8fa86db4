// The touch-control facility: named virtual axes, key tests and the look drag.
//
// Axes. GetAxis(name) sums what feeds the axis now and clamps it to -1..1: on-screen
// widgets (joysticks, hold buttons) under an enabled control layer, and values set by
// scripts. There is no smoothing: a held button gives exactly -1 or +1 from the frame
// it goes down and 0 from the frame it goes up. Keys feed no axis of their own: a key
// acts through the on-screen button it stands for (KeyButtons.h), so it drives nothing
// while that button is hidden, disabled or covered.
//
// Look axes. "Mouse X" and "Mouse Y" are the movement of pointers that went down on no
// UI element (a finger dragging the view, or the mouse), in reference-resolution pixels
// (1280 x 720 layout) per frame, times lookSensitivity (default 1, setting
// "input.lookSensitivity"); they are not clamped.
//
// Wheel. "Mouse ScrollWheel" is the mouse wheel's turn in the current frame, in notches
// (positive: away from the user), not clamped; 0 while the controls are off.
//
// Keys. GetKey(k) is true while a keyboard key, a script or an on-screen hold button
// standing for k holds it; GetKeyDown(k) only in the frame it went down, GetKeyUp(k)
// only in the frame it was let go. A key named by a button of the key table (while that
// button exists) reads only through a hold button standing for it: the keyboard
// presses the button, the button holds the key. Key changes from the keyboard and from scripts
// (SetKey) take effect at the start of the next frame, so a key pressed between frames reads down
// for all of that frame; widget presses count in the frame they happen.
//
// Taps. A press and release that arrive within one frame still count as one press: the
// key (or the widget) reads held, and down, for that frame and is let go in the next,
// so GetKeyDown fires once and a button's axis is fed for one frame.
//
// The control layer. While every TouchControls layer of the scene is disabled (the
// screen manager switches it off while loading), widgets and script axes give 0 and
// widget keys are released; keyboard keys themselves still read (Escape).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"

namespace ws {

class Object;

class Input {
 public:
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name ("Space"); false for an unknown name.
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);
  static bool anyKey();

  // Whether the on-screen controls (and bindings) feed the axes now.
  static bool controlsEnabled();
  static float lookSensitivity();
  static void SetLookSensitivity(float s);

  // ---- Feeding ----
  // A script's value for an axis, kept until changed (0 clears it).
  static void SetAxis(std::string_view name, float value);
  // A keyboard or scripted key change, applied at the start of the next frame.
  static void QueueKey(KeyCode key, bool down);
  // A key change from the device during the input phase: counts in this frame.
  static void ApplyKey(KeyCode key, bool down);
  // Wheel notches from the device during the input phase: count in this frame.
  static void ApplyScroll(float notches);
  // Wheel notches from a script: count in the next frame.
  static void QueueScroll(float notches);
  // A widget's contribution to an axis while it is held (0 removes it).
  static void SetWidgetAxis(const Object* widget, std::string_view axis, float value);
  // A widget holding a key (a hold button standing for Space); counts at once.
  static void SetWidgetKey(const Object* widget, KeyCode key, bool held);
  // Drops everything `widget` fed.
  static void ReleaseWidget(const Object* widget);
  // Something above the game (a full-screen ad) sees each keyboard and script key
  // change before it applies; returning true drops it. nullptr removes the filter;
  // Reset keeps it.
  using KeyFilter = std::function<bool(KeyCode key, bool down)>;
  static void SetKeyFilter(KeyFilter filter);

  // ---- Layer bookkeeping (TouchControls) ----
  static void RegisterLayer(const Object* layer, bool enabled);
  static void UnregisterLayer(const Object* layer);

  // Back to a fresh state (Engine::Reset does this).
  static void Reset();
  // Installs the input-phase hook if needed.
  static void EnsureHooks();
};

}  // namespace ws
