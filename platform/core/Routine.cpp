/*
 * Turns each co_await into a Wait record on the coroutine's promise, then polls those records in
 * ResumeReady to decide which coroutines go on. Start takes over a coroutine frame and runs it at
 * once to its first wait; from then on the scheduler's entry owns the frame. Stopping only marks
 * an entry, and Sweep destroys marked or ownerless frames once they are off the running_ stack.
 * Entries are looked up again by id after a coroutine has run, because entries_ can change
 * meanwhile.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

namespace ws {

// ---- awaitables
using Promise = Routine::promise_type;
using Kind = Routine::Wait::Kind;

Promise::Suspend Promise::await_transform(NextFrame) {
  wait = {Kind::Frame, 0, nullptr};
  return {};
}
Promise::Suspend Promise::await_transform(WaitForSeconds w) {
  // The deadline is absolute: waiting 0.5 at time 10 stores 10.5, and the first pass at or after
  // 10.5 resumes the routine.
  wait = {Kind::GameTime, Time::time() + w.seconds, nullptr};
  return {};
}
Promise::Suspend Promise::await_transform(WaitForSecondsRealtime w) {
  wait = {Kind::RealTime, Time::unscaledTime() + w.seconds, nullptr};
  return {};
}
Promise::Suspend Promise::await_transform(WaitUntil w) {
  wait = {Kind::Condition, 0, std::move(w.condition)};
  return {};
}
Promise::Suspend Promise::await_transform(WaitWhile w) {
  wait = {Kind::Condition, 0, [c = std::move(w.condition)] { return !c(); }};
  return {};
}
Promise::Suspend Promise::await_transform(RoutineHandle other) {
  // An empty or unknown handle counts as not running, so such a wait ends at the next check.
  wait = {Kind::Condition, 0, [other] { return !IsRoutineRunning(other); }};
  return {};
}

void Promise::unhandled_exception() {
  try {
    // Rethrowing lets the handlers pick by type; swallowing the exception here lets the coroutine
    // reach its final suspend, where Resume sees done().
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine ended by an exception");
  }
}

bool IsRoutineRunning(RoutineHandle handle) { return Engine::Get().routines().IsRunning(handle); }

// ---- scheduler
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  uint64_t id = nextId_++;
  entries_.push_back({id, h, Ref<Component>(&owner), &owner, Time::frameCount(), false});
  Resume(entries_.size() - 1);
  return RoutineHandle{id};
}

bool RoutineScheduler::Resume(size_t index) {
  Entry& e = entries_[index];
  e.lastResumedFrame = Time::frameCount();
  uint64_t id = e.id;
  Routine::Handle h = e.handle;
  running_.push_back(id);
  h.resume();  // may start routines: `entries_` can grow, so `e` is not used below
  running_.pop_back();
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == id; });
  if (h.done() && it != entries_.end()) it->stopped = true;
  // A nested Start still finds the outer id on running_, so entries are swept only after the
  // outermost coroutine has suspended.
  if (running_.empty()) Sweep();
  return it != entries_.end() && !it->stopped;
}

void RoutineScheduler::Sweep() {
  auto dead = [&](const Entry& e) {
    bool gone = e.stopped || !e.owner;
    bool executing = std::find(running_.begin(), running_.end(), e.id) != running_.end();
    return gone && !executing;
  };
  // Handles do not own their frames, so erasing an entry without destroy() would leak the
  // coroutine.
  for (Entry& e : entries_)
    if (dead(e)) e.handle.destroy();
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  // A routine that stops itself runs on to its next suspension and is destroyed after that.
  for (Entry& e : entries_)
    if (e.id == handle.id) e.stopped = true;
  if (running_.empty()) Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
  bool any = false;
  for (Entry& e : entries_)
    if (e.raw == &owner) any = e.stopped = true;
  if (any && running_.empty()) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const Entry& e : entries_)
    if (e.id == handle.id) return !e.stopped && e.owner;
  return false;
}

void RoutineScheduler::ResumeReady() {
  const int64_t frame = Time::frameCount();
  const size_t n = entries_.size();  // routines started during this pass wait
  // Ids rather than indices, since each Resume may append or erase entries.
  std::vector<uint64_t> ids;
  ids.reserve(n);
  for (size_t i = 0; i < n; ++i) ids.push_back(entries_[i].id);
  for (uint64_t id : ids) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == id; });
    if (it == entries_.end() || it->stopped || !it->owner) continue;
    if (it->lastResumedFrame == frame) continue;  // already ran this frame
    const Routine::Wait& w = it->handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case Kind::Frame:
        ready = true;
        break;
      case Kind::GameTime:
        ready = Time::time() >= w.until;
        break;
      case Kind::RealTime:
        ready = Time::unscaledTime() >= w.until;
        break;
      case Kind::Condition:
        ready = !w.ready || w.ready();
        break;
    }
    if (ready) Resume(static_cast<size_t>(it - entries_.begin()));
  }
  Sweep();
}

void RoutineScheduler::Clear() {
  // Running routines are not spared here, so this must not be called from inside one. nextId_ goes
  // on counting, so old handles cannot match later routines.
  for (Entry& e : entries_) e.handle.destroy();
  entries_.clear();
  running_.clear();
}

}  // namespace ws
