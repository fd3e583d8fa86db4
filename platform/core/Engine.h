// The frame loop. One Engine per process; tests call Engine::Reset() for a fresh world.
//
// Each frame, in order:
//   1. input hooks                      (facilities poll devices)
//   2. Start for components not started yet
//   3. fixed steps while accumulated scaled time allows: every FixedUpdate, then the
//      physics hooks, then the contact hooks (trigger/collision callbacks)
//   4. Start again, for components activated during the fixed steps
//   5. Update
//   6. routines resumed, then due timed calls
//   7. tween hooks
//   8. LateUpdate
//   9. end-of-frame hooks, then deferred destruction
//  10. render hooks
// Facilities (physics, tweens, UI, renderer, downloads) plug in through AddHook.
// Engine::Reset() removes every frame hook, then runs the reset hooks (which stay), so
// a facility adds its frame hooks again from its reset hook.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ws {

class Component;
class GameObject;
class TimedCalls;
class RoutineScheduler;

enum class FramePhase {
  Input,        // before anything else in the frame
  FixedStep,    // once per fixed step, after every FixedUpdate (the physics step)
  Contacts,     // once per fixed step, after FixedStep (contact callbacks)
  Tweens,       // after routines and timed calls
  EndOfFrame,   // after LateUpdate, before deferred destruction
  Render,       // the frame is drawn
  AfterRender,  // last: what was put on only for drawing comes off
  Count
};

class Engine {
 public:
  using Hook = std::function<void()>;
  using ResetHook = std::function<void()>;

  static Engine& Get();
  // Destroys every scene and object, clears timed calls and routines, restores time.
  // Registered reset hooks run first (facilities drop their state).
  static void Reset();
  static void AddResetHook(ResetHook hook);

  // Runs one frame of `realDeltaSeconds` of unscaled time.
  void RunFrame(float realDeltaSeconds);

  // Hooks run in the order they were added within a phase. Returns a handle.
  int AddHook(FramePhase phase, Hook hook);
  void RemoveHook(int handle);

  // Asked to stop (Application::Quit); the runner's loop reads it.
  bool quitRequested() const { return quitRequested_; }
  // True while RunFrame runs (scene swaps asked for then wait for the end of the frame).
  bool inFrame() const { return inFrame_; }
  void RequestQuit() { quitRequested_ = true; }

  // How many components the FixedUpdate, Update and LateUpdate passes would visit now.
  // A component leaves a list when it is disabled or destroyed, or after its first pass
  // shows it does not override that callback. For diagnostics and tests.
  struct CallbackListSizes {
    size_t fixedUpdate = 0, update = 0, lateUpdate = 0;
  };
  CallbackListSizes callbackListSizes() const;

  // Engine bookkeeping, used by GameObject/Component; not for game code.
  void OnComponentActivated(Component& c);    // enabled and active now
  void OnComponentDeactivated(Component& c);  // no longer enabled and active
  void OnComponentDestroyed(Component& c);
  void ScheduleDestroy(GameObject& object, double atGameTime = -1);
  void ScheduleDestroy(Component& component);
  void FlushDestroyed();

  TimedCalls& timedCalls();
  RoutineScheduler& routines();

  struct Impl;

 private:
  Engine();
  void RunPendingStarts();
  std::unique_ptr<Impl> impl_;
  bool quitRequested_ = false;
  bool inFrame_ = false;
};

}  // namespace ws
