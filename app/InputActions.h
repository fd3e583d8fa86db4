// Registers the input layer's script actions (axis, key, click, press, release,
// pointer, wheel) with ScriptActions, when this build has the input module; otherwise does
// nothing and scripts using them fail to parse with "no action".
//
//   {"at": 1, "axis": "MCLR", "value": 1}
//   {"at": 1, "key": "Space", "down": true}
//   {"at": 1, "click": "PlayButton"}                 a name or a "/Path"
//   {"at": 1, "press": "/Canvas/Up"}  {"at": 2, "release": "/Canvas/Up"}
//   {"at": 1, "pointer": "down", "position": [640, 360], "finger": 0}
//   {"at": 1, "wheel": 1}                             notches, positive: away from the user
#pragma once

namespace ws::app {

void RegisterInputActions();

}  // namespace ws::app
