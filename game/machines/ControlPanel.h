// The helicopter's input panel. Every physics step (FixedUpdate), while `cancontrol`
// is on, it keeps `projector` at `pos` facing by `zero`, collects which of the eight
// flight keys are held (Input::GetKey, so an on-screen hold button standing for a key
// counts), hands that list to the subscribers of KeyPressed (also when it is empty),
// and drives the hoist rope from the axis `ropecontroll` exactly as the mobile crane
// does. While `cancontrol` is off it does nothing at all: the rope keeps its length
// and the helicopter flies on with its last inputs.
//
// The subscribers run inside this component's FixedUpdate. The engine runs the fixed
// steps of components in the order they started, which is their order in the scene
// tree (depth first, components of an object in order): a panel placed before the
// helicopter's flight model hands it the keys before the flight model applies that
// step's forces; placed after it, the keys reach the forces one step later.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/machines/PressedKeyCode.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/PhysicsRope.h"

namespace ws {

class ControlPanel : public Component {
 public:
  // Subscribers receive the held keys, in key-table order, every step.
  CallbackList<const std::vector<PressedKeyCode>&> KeyPressed;
  Ref<PhysicsRope> Rope;         // optional hoist rope
  float RopeExtensionSpeed = 0;  // metres per second paid out
  float RopeShortenSpeed = 0;    // subtracted from RopeExtensionSpeed when hauling in
  int StateRope = 0;             // rope axis this step, truncated toward zero
  std::string ropecontroll;      // name of the rope axis
  bool cancontrol = false;       // the level switches the panel on
  Ref<Transform> projector;      // optional; kept at `pos`, facing by `zero`
  Ref<Transform> pos;            // the point `projector` follows (needed with projector)

  // Hands control to the player (cancontrol on); for level events.
  void EnableControl() { cancontrol = true; }

  // The key table built at wake-up: index i is PressedKeyCode i.
  const std::array<KeyCode, 8>& keyCodes() const { return keyCodes_; }
  // The demanded rope extension, metres.
  float ropeExtension() const { return m_fRopeExtension; }

  static void Reflect(TypeBuilder<ControlPanel>& t);

 private:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void DriveRope();

  KeyCode SpeedUp = KeyCode::Space;
  KeyCode SpeedDown = KeyCode::C;
  KeyCode Forward = KeyCode::W;
  KeyCode Back = KeyCode::S;
  KeyCode Left = KeyCode::A;
  KeyCode Right = KeyCode::D;
  KeyCode TurnLeft = KeyCode::Q;
  KeyCode TurnRight = KeyCode::E;
  std::array<KeyCode, 8> keyCodes_{};
  float m_fRopeExtension = 0;         // metres; starts at 0, so the first step hauls in
  Vector3 zero{90, 0, 0};             // degrees, world Euler angles given to projector
  std::vector<PressedKeyCode> held_;  // this step's list, kept to reuse its storage
};

}  // namespace ws
