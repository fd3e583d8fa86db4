// Key identifiers of the keyboard (and of on-screen buttons that stand for keys), by
// the names scene data, bindings and scripts use: "Space", "Escape", "W", "Alpha1",
// "UpArrow", "LeftShift", "F1"...
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Reflection.h"

namespace ws {

enum class KeyCode {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Delete,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// The key of a name ("space" and "SPACE" too); nullopt for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode key);

}  // namespace ws

WORKSITE_ENUM(ws::KeyCode, None, Backspace, Tab, Return, Escape, Space, Delete, Alpha0, Alpha1,
              Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, A, B, C, D, E, F, G,
              H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, UpArrow, DownArrow,
              RightArrow, LeftArrow, LeftShift, RightShift, LeftControl, RightControl, LeftAlt,
              RightAlt, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12)
