// Contacts and pairing: touching pairs compared with the last step's, the events they
// make, and their delivery to the components that listen (steps 4 and delivery of
// PhysicsScene.h).
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSceneRecords.h"

namespace ws {

using namespace physics_scene;

// An object made for a single collider names it directly; a body's object goes through members,
// where the compound's child index picks the collider slot. Ids or children out of range give
// null, which ComputeEvents skips.
PhysicsScene::ColliderRec* PhysicsScene::RecFor(ObjectId obj, int child) const {
  if (obj < 0 || static_cast<size_t>(obj) >= objUsers_.size()) return nullptr;
  const ObjUser& u = objUsers_[obj];
  if (u.collider >= 0) return colliders_[u.collider].get();
  if (u.body < 0 || !bodies_[u.body]) return nullptr;
  const auto& members = bodies_[u.body]->members;
  if (child < 0 || child >= static_cast<int>(members.size())) return nullptr;
  return colliders_[members[child]].get();
}

// An awake or kinematic body; static colliders (-1) and sleeping bodies cannot change
// their contacts.
bool PhysicsScene::Live(int bodySlot) const { return bodySlot >= 0 && live_[bodySlot]; }

// Works in three passes: reported contacts create pairs or stamp them with stepCount_, pairs left
// without the stamp carry on or end, and the queued events are sorted. It runs after WriteBack,
// whose live_ flags decide the second pass.
void PhysicsScene::ComputeEvents() {
  ++stepCount_;
  // Raising the generation outdates the cached listener masks, so components added or removed
  // since the last step are taken into account.
  if (Component::componentsVersion() != seenComponentsVersion_) {
    seenComponentsVersion_ = Component::componentsVersion();
    ++listenGeneration_;
  }
  contacts_.clear();
  // Pairs of sleeping or static colliders are not reported: they carry on unchanged.
  world_->CollectContacts(contacts_);
  const PhysicsSettings& s = GetPhysicsSettings();
  for (const bullet::Contact& ct : contacts_) {
    ColliderRec* ra = RecFor(ct.a, ct.childA);
    ColliderRec* rb = RecFor(ct.b, ct.childB);
    if (!ra || !rb || ra == rb) continue;
    if (!s.Collide(ra->layer, rb->layer)) continue;
    const bool trigger = ra->trigger || rb->trigger;
    // A trigger pair needs a body on at least one side, a collision a dynamic side. A kinematic
    // body can therefore set off a static trigger, but makes no collision with a static collider.
    if (trigger ? (ra->owner < 0 && rb->owner < 0) : !(IsDynamicSide(*ra) || IsDynamicSide(*rb)))
      continue;
    Vector3 normal = ct.normal;
    // The lower serial becomes side A, so a pair has one identity whichever way round the world
    // reports it. Serials 7 and 3 become 3 and 7, and the normal flips with them.
    if (ra->serial > rb->serial) {
      std::swap(ra, rb);
      normal = -normal;
    }
    Pair* p = nullptr;
    // A pair is listed only at its A collider, so this search is enough. It compares serials
    // because slots are reused.
    for (uint32_t i : ra->pairs)
      if (pairs_[i].serialB == rb->serial) {
        p = &pairs_[i];
        break;
      }
    // The first point reported in a step supplies the pair's point, normal and impulse.
    if (p && p->lastStep == stepCount_) continue;  // another point of the same pair
    const bool entered = !p;
    if (entered) {
      // The index is taken before emplace_back, when size() is still the position the new pair
      // will get.
      ra->pairs.push_back(static_cast<uint32_t>(pairs_.size()));
      p = &pairs_.emplace_back();
      p->serialA = ra->serial;
      p->serialB = rb->serial;
      p->slotA = ra->c->slot_;
      p->slotB = rb->c->slot_;
      p->ownerA = ra->owner;
      p->ownerB = rb->owner;
      p->trigger = trigger;
      // Measured only on entry and kept for the pair's life, so the exit event carries it too. A
      // side without a body counts as still: A falling at 2 m/s onto static B gives 2 m/s upwards
      // for B relative to A.
      Vector3 va(0), vb(0);
      if (ra->owner >= 0 && bodies_[ra->owner]->obj != kNone)
        va = world_->linearVelocity(bodies_[ra->owner]->obj);
      if (rb->owner >= 0 && bodies_[rb->owner]->obj != kNone)
        vb = world_->linearVelocity(bodies_[rb->owner]->obj);
      p->contact.relativeVelocity = vb - va;
    }
    p->lastStep = stepCount_;
    if (!trigger) p->contact = {ct.point, normal, p->contact.relativeVelocity, ct.impulse};
    // A collision that persists only refreshes its contact data; a trigger that persists queues a
    // stay event.
    if (entered || trigger)
      PushEvent(entered ? (trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter)
                        : EventKind::TriggerStay,
                *p);
  }
  // Pairs not seen: carried on when neither side can have moved, else ended.
  for (size_t i = 0; i < pairs_.size();) {
    Pair& p = pairs_[i];
    if (p.lastStep == stepCount_) {
      ++i;
    } else if (!Live(p.ownerA) && !Live(p.ownerB)) {
      // Sleep does not end an overlap, so a resting trigger pair goes on getting stay events.
      if (p.trigger && ((Listens(p.slotA) | Listens(p.slotB)) & Component::kTriggerStay))
        PushEvent(EventKind::TriggerStay, p);
      ++i;
    } else {
      // The event must be queued first, since RemovePair overwrites the element p refers to. The
      // index stays put because another pair may have moved into it.
      PushEvent(p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p);
      RemovePair(i);
    }
  }
  // Kinds sort by their order in EventKind, so reordering that enum changes the delivery order.
  // The serials make the result independent of the order in which the world reports contacts.
  std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
    if (x.kind != y.kind) return x.kind < y.kind;
    if (x.serialA != y.serialA) return x.serialA < y.serialA;
    return x.serialB < y.serialB;
  });
}

namespace {
// Indexed by EventKind, so the entries must stay in that enum's order.
constexpr Component::ContactCallback kCallbackOf[] = {
    Component::kTriggerEnter, Component::kTriggerStay, Component::kTriggerExit,
    Component::kCollisionEnter, Component::kCollisionExit};
}  // namespace

// The mask joins the listeners on the collider's own object with those on its body's object, and
// is stored with the generation it was found in.
uint8_t PhysicsScene::FindListeners(int slot) {
  Listeners& l = listen_[slot];
  {
    const ColliderRec& r = *colliders_[slot];
    l.generation = listenGeneration_;
    const GameObject& own = r.c->gameObject();
    l.mask = ListenersOf(own);
    if (r.owner >= 0 && bodies_[r.owner]) {
      const GameObject& body = bodies_[r.owner]->rb->gameObject();
      if (&body != &own) l.mask |= ListenersOf(body);
    }
  }
  return l.mask;
}

// With no listener on either side the event is dropped, though the pair itself is still tracked.
// The epochs are recorded so that delivery can tell whether a collider has left the scene since.
void PhysicsScene::PushEvent(EventKind kind, const Pair& p) {
  const uint8_t bit = kCallbackOf[static_cast<int>(kind)];
  if (!(Listens(p.slotA) & bit) && !(Listens(p.slotB) & bit)) return;
  ColliderRec& a = *colliders_[p.slotA];
  ColliderRec& b = *colliders_[p.slotB];
  Event& e = events_.emplace_back();
  e.kind = kind;
  e.serialA = a.serial;
  e.serialB = p.serialB;
  e.a = a.c;
  e.b = b.c;
  e.epochA = a.c->epoch_;
  e.epochB = b.c->epoch_;
  if (!p.trigger) e.contact = p.contact;
}

// Fills the gap with the last pair, so indices stay dense but the order changes. Removing 1 of
// 0..4 deletes entry 1 from its A collider's list, copies pair 4 to 1 and renumbers that pair's
// entry from 4 to 1.
void PhysicsScene::RemovePair(size_t index) {
  // Equal from and to mean that the entry is deleted instead of renumbered.
  auto relist = [&](int slot, uint32_t from, uint32_t to) {
    auto& list = colliders_[slot]->pairs;
    auto it = std::find(list.begin(), list.end(), from);
    assert(it != list.end());
    if (to != from) {
      *it = to;
    } else {
      *it = list.back();
      list.pop_back();
    }
  };
  const auto i = static_cast<uint32_t>(index);
  relist(pairs_[i].slotA, i, i);
  const auto last = static_cast<uint32_t>(pairs_.size() - 1);
  if (i != last) {
    pairs_[i] = pairs_[last];
    relist(pairs_[i].slotA, last, i);
  }
  pairs_.pop_back();
}

// Scans all pairs because the collider's own list lacks those in which it is side B. No exit
// events are queued.
void PhysicsScene::DropContacts(ColliderRec& r) {
  for (size_t i = 0; i < pairs_.size();)
    if (pairs_[i].serialA == r.serial || pairs_[i].serialB == r.serial)
      RemovePair(i);
    else
      ++i;
}

// ------------------------------------------------------------------ delivery

void PhysicsScene::DeliverContacts() {
  if (events_.empty()) return;
  std::vector<Event> events;
  // Callbacks run over a local list, so a change to events_ during delivery cannot disturb the
  // loop.
  events.swap(events_);
  // The slot shows that a collider is registered now, the epoch that it has not left in between:
  // one disabled and enabled again has a slot but a newer epoch, so its old events are discarded.
  auto valid = [](const Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    return a && b && a->slot_ >= 0 && b->slot_ >= 0 && a->epoch_ == e.epochA &&
           b->epoch_ == e.epochB;
  };
  // The collider's object, then its body's object when that is another one. False when
  // a callback took either collider out of the world.
  bool stale = false;
  auto deliver = [&](const Event& e, Collider& self, auto&& f) {
    const Component::ContactCallback bit = kCallbackOf[static_cast<int>(e.kind)];
    const uint64_t before = removals_;
    GameObject& own = self.gameObject();
    Rigidbody* body = AttachedBody(self);
    stale |= SendTo(own, bit, removals_, f);
    // Removing some unrelated collider or body does not stop the delivery; losing one of this
    // pair's colliders does.
    if (removals_ != before && !valid(e)) return false;
    if (body && &body->gameObject() != &own) {
      stale |= SendTo(body->gameObject(), bit, removals_, f);
      if (removals_ != before && !valid(e)) return false;
    }
    return true;
  };
  // Each side is told about the other. The stored normal and velocity are given unchanged to A and
  // negated to B, so a normal of (0, 1, 0) reaches B as (0, -1, 0); the impulse is the same for
  // both.
  auto collisionFor = [](const ContactInfo& p, Collider& other, bool otherIsB) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    c.transform = &c.gameObject->transform();
    c.point = p.point;
    c.normal = otherIsB ? p.normal : -p.normal;
    c.relativeVelocity = otherIsB ? p.relativeVelocity : -p.relativeVelocity;
    c.impulse = p.impulse;
    return c;
  };
  for (const Event& e : events) {
    // Checked again for each event, since callbacks of an earlier one may have removed a collider.
    if (!valid(e)) continue;
    Collider& a = *e.a.get();
    Collider& b = *e.b.get();
    switch (e.kind) {
      case EventKind::TriggerEnter:
        // A is served first, and B hears nothing if A's callbacks took either collider out.
        if (deliver(e, a, [&](Component& c) { c.OnTriggerEnter(b); }))
          deliver(e, b, [&](Component& c) { c.OnTriggerEnter(a); });
        break;
      case EventKind::TriggerStay:
        if (deliver(e, a, [&](Component& c) { c.OnTriggerStay(b); }))
          deliver(e, b, [&](Component& c) { c.OnTriggerStay(a); });
        break;
      case EventKind::TriggerExit:
        if (deliver(e, a, [&](Component& c) { c.OnTriggerExit(b); }))
          deliver(e, b, [&](Component& c) { c.OnTriggerExit(a); });
        break;
      case EventKind::CollisionEnter: {
        // Both views are built before any callback runs, so what A's components change does not
        // alter what B is told.
        Collision forA = collisionFor(e.contact, b, true), forB = collisionFor(e.contact, a, false);
        if (deliver(e, a, [&](Component& c) { c.OnCollisionEnter(forA); }))
          deliver(e, b, [&](Component& c) { c.OnCollisionEnter(forB); });
        break;
      }
      case EventKind::CollisionExit: {
        // The point, normal and impulse are those of the last step in which the contact was
        // reported.
        Collision forA = collisionFor(e.contact, b, true), forB = collisionFor(e.contact, a, false);
        if (deliver(e, a, [&](Component& c) { c.OnCollisionExit(forA); }))
          deliver(e, b, [&](Component& c) { c.OnCollisionExit(forB); });
        break;
      }
    }
  }
  // Components that turned out not to use a callback: the masks shrink from the next step.
  if (stale) ++listenGeneration_;
}

}  // namespace ws
