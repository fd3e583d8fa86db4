/*
 * Drives each frame and keeps track of which components get which callback. An activated component
 * waits in pendingStart until RunPendingStarts calls its Start, and then joins the fixed, update
 * and late lists that RunFrame walks. RunFrame also advances Time, runs the hooks of each phase,
 * resumes routines and fires timed calls. Destruction requests are queued and carried out by
 * FlushDestroyed near the end of the frame, so callbacks can go on using the object until then.
 * DestroyImmediate skips that queue.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TimedCalls.h"

namespace ws {

namespace {
// The engine's lists, indexing Component::kFrameCallbackBits.
enum CallbackList3 { kFixed = 0, kUpdate = 1, kLate = 2 };
}  // namespace

// Position of each component in the fixed/update/late lists (-1: not listed), by the
// component's object slot. Kept beside the components rather than in them, because
// the passes never read it.
static std::vector<std::array<int32_t, 3>>& ListIndexTable() {
  // Allocated once and never freed, so it can still be read while other static objects are torn
  // down at exit.
  static auto* table = new std::vector<std::array<int32_t, 3>>();
  return *table;
}

// Dense lists of started, enabled, active components per callback. Removal leaves a
// hole that is compacted after the pass, so a callback may disable or destroy any
// component (itself included) while the list runs.
struct CallbackListState {
  std::vector<Component*> items;
  bool dirty = false;
};

struct Engine::Impl {
  std::vector<Component*> pendingStart;
  CallbackListState lists[3];
  struct HookEntry {
    int handle;
    Hook fn;
  };
  std::vector<HookEntry> hooks[static_cast<int>(FramePhase::Count)];
  std::vector<ResetHook> resetHooks;
  // Reset leaves this counter alone, so a handle from before a reset cannot match a hook added
  // after it.
  int nextHook = 1;
  double fixedAccumulator = 0;
  TimedCalls timed;
  RoutineScheduler routines;
  // Queued as Refs, not raw pointers, because an entry may be destroyed by other means before its
  // turn comes.
  std::vector<Ref<GameObject>> destroyObjects;
  std::vector<Ref<Component>> destroyComponents;
  struct Delayed {
    double at;
    Ref<GameObject> object;
  };
  std::vector<Delayed> delayedDestroys;
};

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

Engine::Engine() : impl_(std::make_unique<Impl>()) {}

TimedCalls& Engine::timedCalls() { return impl_->timed; }
RoutineScheduler& Engine::routines() { return impl_->routines; }

void Engine::AddResetHook(ResetHook hook) { Get().impl_->resetHooks.push_back(std::move(hook)); }

void Engine::Reset() {
  Engine& e = Get();
  Impl& im = *e.impl_;
  im.pendingStart.clear();
  for (auto& l : im.lists) {
    l.items.clear();
    l.dirty = false;
  }
  ListIndexTable().clear();
  im.timed.Clear();
  im.routines.Clear();
  im.destroyObjects.clear();
  im.destroyComponents.clear();
  im.delayedDestroys.clear();
  SceneManager::ResetAll();
  // Carries out the destruction that ResetAll queued. The callbacks this runs can fill the lists
  // again, which is why they are cleared a second time below.
  e.FlushDestroyed();
  // Whatever the scenes' destruction queued is gone with them.
  im.pendingStart.clear();
  for (auto& l : im.lists) l.items.clear();
  ListIndexTable().clear();
  im.fixedAccumulator = 0;
  for (auto& h : im.hooks) h.clear();
  e.quitRequested_ = false;
  Time::deltaTime_ = Time::unscaledDeltaTime_ = 0;
  Time::time_ = Time::unscaledTime_ = Time::fixedTime_ = 0;
  Time::timeScale_ = 1;
  Time::fixedDeltaTime_ = 0.02f;
  Time::maximumDeltaTime_ = 0.1f;
  Time::frameCount_ = 0;
  Time::inFixedStep_ = false;
  Random::InitState(Random::kDefaultSeed);
  Clock::ClearFixed();
  // Works on a copy, so a reset hook may register another without disturbing the loop. Reset hooks
  // outlive the reset while phase hooks were cleared above, so a reset hook can add its phase
  // hooks again.
  auto resets = im.resetHooks;
  for (auto& r : resets) r();
}

int Engine::AddHook(FramePhase phase, Hook hook) {
  int h = impl_->nextHook++;
  impl_->hooks[static_cast<int>(phase)].push_back({h, std::move(hook)});
  return h;
}

void Engine::RemoveHook(int handle) {
  for (auto& list : impl_->hooks)
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Impl::HookEntry& e) { return e.handle == handle; }),
               list.end());
}

static void RunHooks(Engine::Impl& im, FramePhase phase) {
  auto& list = im.hooks[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) {
    // The copy keeps the function alive if the call makes the list reallocate or erases its entry.
    // The size is read on each turn, so a hook added to this phase runs in the same pass.
    auto fn = list[i].fn;  // a hook may add or remove hooks
    fn();
  }
}

// ---- component lists
struct EngineInternals {
  static int32_t& IndexOf(const Component& c, int which) {
    auto& t = ListIndexTable();
    // Growing the table can move it, so a reference returned earlier must not be used after a call
    // for another component.
    if (c.slot_ >= t.size()) t.resize(c.slot_ + 1, {-1, -1, -1});
    return t[c.slot_][which];
  }
  static void ListAdd(CallbackListState& l, Component& c, int which) {
    int32_t& index = IndexOf(c, which);
    if (index >= 0) return;
    index = static_cast<int32_t>(l.items.size());
    l.items.push_back(&c);
  }
  static void ListRemove(CallbackListState& l, Component& c, int which) {
    int32_t& index = IndexOf(c, which);
    if (index < 0) return;
    // Leaving a null keeps every other component's index valid, as well as the position of a pass
    // that is running.
    l.items[index] = nullptr;
    index = -1;
    l.dirty = true;
  }
  // Closes the holes and keeps the order: [A, null, C] becomes [A, C], and C's index goes from 2
  // to 1.
  static void ListCompact(CallbackListState& l, int which) {
    if (!l.dirty) return;
    size_t w = 0;
    for (Component* c : l.items)
      if (c) {
        IndexOf(*c, which) = static_cast<int32_t>(w);
        l.items[w++] = c;
      }
    l.items.resize(w);
    l.dirty = false;
  }
  template <class Call>
  static void RunList(CallbackListState& l, int which, Call call);
  static void DestroyComponentNow(Component* c);
  static void DestroyObjectNow(GameObject* go);
};
using EI = EngineInternals;

Engine::CallbackListSizes Engine::callbackListSizes() const {
  auto live = [](const CallbackListState& l) {
    return static_cast<size_t>(std::count_if(l.items.begin(), l.items.end(),
                                             [](const Component* c) { return c != nullptr; }));
  };
  return {live(impl_->lists[kFixed]), live(impl_->lists[kUpdate]), live(impl_->lists[kLate])};
}

void Engine::OnComponentActivated(Component& c) {
  // enabledState_ records what was last announced, so OnEnable and OnDisable alternate however
  // often activation is reported.
  if (c.enabledState_) return;
  c.enabledState_ = true;
  c.OnEnable();
  if (!c.enabledState_ || c.IsDestroying()) return;  // OnEnable switched it off again
  if (!c.started_) {
    if (!c.pendingStart_) {
      c.pendingStart_ = true;
      impl_->pendingStart.push_back(&c);
    }
  } else {
    for (int w = 0; w < 3; ++w)
      if (!(c.noCallbackMask_ & Component::kFrameCallbackBits[w]))
        EI::ListAdd(impl_->lists[w], c, w);
  }
}

void Engine::OnComponentDeactivated(Component& c) {
  if (!c.enabledState_) return;
  c.enabledState_ = false;
  for (int w = 0; w < 3; ++w) EI::ListRemove(impl_->lists[w], c, w);
  c.OnDisable();
}

void Engine::OnComponentDestroyed(Component& c) {
  // Repeats the removal that deactivation does, as OnDestroy may have put the component back on a
  // list; removing an unlisted one does nothing.
  for (int w = 0; w < 3; ++w) EI::ListRemove(impl_->lists[w], c, w);
  if (c.pendingStart_) {
    auto& p = impl_->pendingStart;
    p.erase(std::remove(p.begin(), p.end(), &c), p.end());
    c.pendingStart_ = false;
  }
  impl_->timed.CancelAll(c);
  impl_->routines.StopAll(c);
}

// Start for every component that became enabled and active since the last pass;
// components made active by a Start are started in the same pass.
void Engine::RunPendingStarts() {
  auto& pending = impl_->pendingStart;
  while (!pending.empty()) {
    std::vector<Component*> batch;
    // Swapping leaves pending empty, so components activated by a Start collect there for the next
    // turn of the loop and do not disturb this batch.
    batch.swap(pending);
    // Flags are cleared up front, so a component switched off and on during the batch can queue
    // again. If it then appears twice, the started_ check below runs Start only once.
    for (Component* c : batch) c->pendingStart_ = false;
    for (size_t i = 0; i < batch.size(); ++i) {
      Component* c = batch[i];
      if (!c || c->started_ || !c->enabledState_ || c->IsDestroying()) continue;
      Ref<Component> alive(c);
      c->started_ = true;
      c->Start();
      // Start may have destroyed or disabled its own component; such a one must not enter the
      // lists.
      if (!alive || !c->enabledState_) continue;
      for (int w = 0; w < 3; ++w)
        if (!(c->noCallbackMask_ & Component::kFrameCallbackBits[w]))
          EI::ListAdd(impl_->lists[w], *c, w);
    }
  }
}

template <class Call>
void EngineInternals::RunList(CallbackListState& l, int which, Call call) {
  // The length is fixed before the pass, and compaction waits until after it, so index i stays
  // valid whatever the callbacks do.
  const size_t n = l.items.size();
  const uint8_t bit = Component::kFrameCallbackBits[which];
  // Components enabled again during the pass are appended and run from the next frame.
  for (size_t i = 0; i < n; ++i) {
    Component* c = l.items[i];
    if (!c) continue;
    // The base implementation marked a component that does not use this callback.
    if (c->noCallbackMask_ & bit) {
      ListRemove(l, *c, which);
      continue;
    }
    call(c);
  }
  ListCompact(l, which);
}

void Engine::RunFrame(float realDeltaSeconds) {
  Impl& im = *impl_;
  float real = std::max(0.0f, realDeltaSeconds);
  Time::unscaledDeltaTime_ = real;
  Time::unscaledTime_ += real;
  // The cap applies before the scale: a 0.5 s hitch with a cap of 0.1 and a scale of 2 gives 0.2.
  // Unscaled time above keeps the full 0.5. While covered, dt is 0, so no game time accumulates.
  float dt =
      Application::isCovered() ? 0.0f : std::min(real, Time::maximumDeltaTime_) * Time::timeScale_;
  ++Time::frameCount_;
  inFrame_ = true;

  RunHooks(im, FramePhase::Input);
  SceneManager::UpdateAsync();
  RunPendingStarts();

  // Fixed steps from accumulated scaled time.
  im.fixedAccumulator += dt;
  const double step = Time::fixedDeltaTime_;
  const double frameStartTime = Time::time_;
  // With a step of 0.02, a dt of 0.05 runs two steps and carries about 0.01 into the next frame.
  // The 1e-7 lets a sum that rounding left just short of a step still count; the remainder can
  // then dip below zero, hence the clamp after the loop. A step of 0 would never end, so it runs
  // none.
  while (step > 0 && im.fixedAccumulator + 1e-7 >= step) {
    im.fixedAccumulator -= step;
    Time::inFixedStep_ = true;
    Time::deltaTime_ = Time::fixedDeltaTime_;
    Time::fixedTime_ += step;
    // During a step, game time reads as fixed time. It is set from frameStartTime after the loop,
    // so the frame advances by exactly dt however many steps ran.
    Time::time_ = Time::fixedTime_;
    EI::RunList(im.lists[kFixed], kFixed, [](Component* c) { c->FixedUpdate(); });
    RunHooks(im, FramePhase::FixedStep);
    RunHooks(im, FramePhase::Contacts);
    Time::inFixedStep_ = false;
  }
  if (im.fixedAccumulator < 0) im.fixedAccumulator = 0;
  // Components activated during the fixed steps get their Start here, ahead of their first Update.
  RunPendingStarts();

  Time::deltaTime_ = dt;
  Time::time_ = frameStartTime + dt;
  EI::RunList(im.lists[kUpdate], kUpdate, [](Component* c) { c->Update(); });
  im.routines.ResumeReady();
  im.timed.FireDue(Time::time_);
  RunHooks(im, FramePhase::Tweens);
  EI::RunList(im.lists[kLate], kLate, [](Component* c) { c->LateUpdate(); });
  RunHooks(im, FramePhase::EndOfFrame);
  SceneManager::ApplyDeferred();
  // Comes after the last component callbacks, so an object destroyed in Update still exists in
  // LateUpdate but is gone before Render.
  FlushDestroyed();
  inFrame_ = false;
  RunHooks(im, FramePhase::Render);
  RunHooks(im, FramePhase::AfterRender);
}

// ---- destruction
void Engine::ScheduleDestroy(GameObject& object, double atGameTime) {
  // A negative or already reached time queues the object for this frame's flush. At game time 10,
  // a value of 12 waits in delayedDestroys, unmarked until it falls due.
  if (atGameTime >= 0 && atGameTime > Time::time()) {
    impl_->delayedDestroys.push_back({atGameTime, Ref<GameObject>(&object)});
    return;
  }
  object.MarkDestroying();
  impl_->destroyObjects.emplace_back(&object);
}

void Engine::ScheduleDestroy(Component& component) {
  // Engine code calls transform() on an object without a check, so an object must keep its
  // Transform for life.
  if (dynamic_cast<Transform*>(&component)) {
    Log::Error("A Transform cannot be destroyed; destroy its GameObject");
    return;
  }
  component.destroying_ = true;
  impl_->destroyComponents.emplace_back(&component);
}

void EngineInternals::DestroyComponentNow(Component* c) {
  GameObject& go = c->gameObject();
  Engine::Get().OnComponentDeactivated(*c);
  if (c->awoken_) c->OnDestroy();
  // Runs after OnDestroy, so timed calls and routines started inside that callback are cancelled
  // too.
  Engine::Get().OnComponentDestroyed(*c);
  auto& comps = const_cast<std::vector<std::unique_ptr<Component>>&>(go.components());
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == c) {
      // Erasing the owning pointer deletes the component; c must not be used after this.
      comps.erase(it);
      break;
    }
}

void Engine::FlushDestroyed() {
  Impl& im = *impl_;
  double now = Time::time();
  for (size_t i = 0; i < im.delayedDestroys.size();) {
    if (im.delayedDestroys[i].at <= now) {
      // An object that is gone or already marked has nothing left to schedule, so its entry is
      // just dropped.
      if (GameObject* g = im.delayedDestroys[i].object.get(); g && !g->IsDestroying()) {
        g->MarkDestroying();
        im.destroyObjects.emplace_back(g);
      }
      im.delayedDestroys.erase(im.delayedDestroys.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may ask for more destruction; loop until nothing is queued.
  while (!im.destroyComponents.empty() || !im.destroyObjects.empty()) {
    // The queue is moved out first because OnDestroy can push into it, which would invalidate a
    // loop over it. A component queued twice is destroyed once, since its second Ref is empty by
    // then.
    auto comps = std::move(im.destroyComponents);
    im.destroyComponents.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) EI::DestroyComponentNow(c);
    auto objs = std::move(im.destroyObjects);
    im.destroyObjects.clear();
    for (auto& r : objs)
      if (GameObject* g = r.get()) EI::DestroyObjectNow(g);
  }
}

// Removes an object and its descendants at once: OnDisable and OnDestroy for every
// component, children first, then the object leaves its parent and its scene.
void EngineInternals::DestroyObjectNow(GameObject* go) {
  go->MarkDestroying();
  Ref<GameObject> self(go);
  Transform& t = go->transform();
  // Children are copied out first because each one detaches itself from this parent as it is
  // destroyed, which would shift the child indexes.
  std::vector<Ref<GameObject>> kids;
  for (int i = 0; i < t.childCount(); ++i) kids.emplace_back(&t.GetChild(i)->gameObject());
  for (auto& k : kids)
    if (GameObject* g = k.get()) EI::DestroyObjectNow(g);
  // A child's callbacks may have destroyed this object already.
  if (!self) return;
  std::vector<Ref<Component>> comps;
  for (auto& c : go->components()) comps.emplace_back(c.get());
  // Two passes, so every component has had its OnDisable before the first OnDestroy runs.
  for (auto& r : comps)
    if (Component* c = r.get()) Engine::Get().OnComponentDeactivated(*c);
  for (auto& r : comps)
    if (Component* c = r.get()) {
      if (c->awoken_) c->OnDestroy();
      Engine::Get().OnComponentDestroyed(*c);
    }
  if (!self) return;
  // Read before detaching, while the object still has its place in the hierarchy.
  Scene* scene = go->scene();
  if (t.parent()) t.SetParent(nullptr, false);
  if (scene) {
    scene->RemoveRoot(go);
    // The scene owns the object. Release hands that ownership over and the reset deletes it, so go
    // is invalid from there on.
    std::unique_ptr<GameObject> owned = scene->Release(go);
    owned.reset();
  }
}

// The object is gone when this returns, so the caller must not touch it or its components again.
// Null is ignored.
void DestroyImmediate(GameObject* object) {
  if (object) EI::DestroyObjectNow(object);
}

}  // namespace ws

namespace ws {
// A scale of 0 pauses game time: dt becomes 0 and no further fixed steps build up, while Update
// and LateUpdate go on running.
void Time::SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
}  // namespace ws
