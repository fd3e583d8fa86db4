// Ropes: the load hangs from a one-sided distance constraint (the rope pulls, never
// pushes), which stays stable with heavy loads at the 0.02 s step where a chain of
// light links would stretch and jitter. The rope's shape is a soft-body chain pinned at
// both ends to the anchor and the load point; it sags when the rope is slack and never
// pushes on the bodies, so it is for drawing only.
#include <algorithm>
#include <cassert>

#include "platform/physics/bullet/BulletWorldImpl.h"

namespace ws::bullet {

// Keeps |anchor - load| <= maxLength with a single bounded row. When slack, the row
// lets the ends separate only as far as the slack this step, so a falling load is
// caught at the rope's length instead of overshooting and bouncing.
class RopeTension final : public btTypedConstraint {
 public:
  RopeTension(btRigidBody& load, const btVector3& pivotInLoad, btRigidBody& anchor,
              const btVector3& pivotInAnchor, btScalar maxLength)
      : btTypedConstraint(MAX_CONSTRAINT_TYPE, load, anchor),
        pivotA_(pivotInLoad),
        pivotB_(pivotInAnchor),
        maxLength_(maxLength) {}

  void setPivotB(const btVector3& p) { pivotB_ = p; }
  void setMaxLength(btScalar l) { maxLength_ = l; }

  void getInfo1(btConstraintInfo1* info) override {
    info->m_numConstraintRows = 1;
    info->nub = 0;
  }

  void getInfo2(btConstraintInfo2* info) override {
    const btTransform& ta = m_rbA.getCenterOfMassTransform();
    const btTransform& tb = m_rbB.getCenterOfMassTransform();
    const btVector3 pa = ta * pivotA_, pb = tb * pivotB_;
    btVector3 d = pb - pa;
    const btScalar len = d.length();
    const btVector3 n = len > btScalar(1e-6) ? d / len : btVector3(0, 1, 0);
    const btVector3 ra = pa - ta.getOrigin(), rb = pb - tb.getOrigin();
    // Row: n·vA - n·vB >= rhs, i.e. the rate at which the rope shortens.
    info->m_J1linearAxis[0] = n.x();
    info->m_J1linearAxis[1] = n.y();
    info->m_J1linearAxis[2] = n.z();
    const btVector3 a1 = ra.cross(n);
    info->m_J1angularAxis[0] = a1.x();
    info->m_J1angularAxis[1] = a1.y();
    info->m_J1angularAxis[2] = a1.z();
    if (info->m_J2linearAxis) {
      info->m_J2linearAxis[0] = -n.x();
      info->m_J2linearAxis[1] = -n.y();
      info->m_J2linearAxis[2] = -n.z();
    }
    if (info->m_J2angularAxis) {
      const btVector3 a2 = -rb.cross(n);
      info->m_J2angularAxis[0] = a2.x();
      info->m_J2angularAxis[1] = a2.y();
      info->m_J2angularAxis[2] = a2.z();
    }
    const btScalar slack = maxLength_ - len;
    info->m_constraintError[0] = slack >= 0 ? -slack * info->fps : -slack * info->fps * info->erp;
    info->m_lowerLimit[0] = 0;
    info->m_upperLimit[0] = SIMD_INFINITY;
  }

  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  btVector3 pivotA_, pivotB_;
  btScalar maxLength_;
};

RopeState::~RopeState() = default;

btVector3 World::Impl::RopeAnchorWorld(const RopeState& r) const {
  if (const Obj* a = Find(r.anchorObject))
    return a->body->getWorldTransform() * (a->com.inverse() * ToBt(r.anchorPoint));
  return ToBt(r.anchorPoint);
}

btVector3 World::Impl::RopeLoadWorld(const RopeState& r) const {
  if (const Obj* l = Find(r.load))
    return l->body->getWorldTransform() * (l->com.inverse() * ToBt(r.loadPoint));
  return r.chain->m_nodes[r.chain->m_nodes.size() - 1].m_x;
}

namespace {
void SetChainRest(btSoftBody& chain, float length, int segments) {
  btScalar rest = length / static_cast<btScalar>(segments);
  for (int i = 0; i < chain.m_links.size(); ++i) {
    chain.m_links[i].m_rl = rest;
    chain.m_links[i].m_c1 = rest * rest;
  }
}

// The chain's links are soft constraints: an anchor that races and tilts (a helicopter)
// whips the light nodes far out of line. No link may end longer than `rest`: from the
// anchor outward, then (with a pinned load) from the load back, a node further than
// that from its neighbour is pulled in and stopped.
void KeepChainLength(btSoftBody& chain, btScalar rest, bool loadPinned) {
  const int n = chain.m_nodes.size();
  auto pull = [rest](const btSoftBody::Node& from, btSoftBody::Node& node) {
    const btVector3 d = node.m_x - from.m_x;
    const btScalar len = d.length();
    if (len <= rest) return;
    node.m_x = from.m_x + d * (rest / len);
    node.m_v.setZero();
  };
  for (int i = 1; i < n - (loadPinned ? 1 : 0); ++i) pull(chain.m_nodes[i - 1], chain.m_nodes[i]);
  if (loadPinned)
    for (int i = n - 2; i > 0; --i) pull(chain.m_nodes[i + 1], chain.m_nodes[i]);
}
}  // namespace

void World::Impl::AttachRopeLoad(RopeState& r, ObjectId load, const Vector3& loadPoint) {
  if (r.tension) {
    world->removeConstraint(r.tension.get());
    r.tension.reset();
  }
  r.load = Find(load) ? load : kNone;
  r.loadPoint = loadPoint;
  const int last = r.chain->m_nodes.size() - 1;
  // Changing a node's mass makes the soft body take its links' current lengths as their
  // rest lengths at the next step: only when the end really comes loose or is caught,
  // and the rope's rest lengths are restored in PrepareRopes.
  const bool pinned = r.chain->m_nodes[last].m_im == 0;
  if (r.load == kNone) {
    if (pinned) r.chain->setMass(last, 1);  // the free end dangles
    return;
  }
  if (!pinned) r.chain->setMass(last, 0);
  Obj& l = Get(r.load);
  btRigidBody* anchorBody = &btTypedConstraint::getFixedBody();
  btVector3 pivotB = RopeAnchorWorld(r);
  if (Obj* a = Find(r.anchorObject)) {
    anchorBody = a->body.get();
    pivotB = a->com.inverse() * ToBt(r.anchorPoint);
  }
  r.tension = std::make_unique<RopeTension>(*l.body, l.com.inverse() * ToBt(loadPoint), *anchorBody,
                                            pivotB, r.length);
  world->addConstraint(r.tension.get(), anchorBody != &btTypedConstraint::getFixedBody());
  l.body->activate(true);
}

void World::Impl::AttachRopeAnchor(RopeState& r, ObjectId anchor, const Vector3& point) {
  r.anchorObject = Find(anchor) ? anchor : kNone;
  r.anchorPoint = point;
  AttachRopeLoad(r, r.load, r.loadPoint);
}

void World::Impl::PrepareRopes(float) {
  for (auto& rp : ropes) {
    if (!rp) continue;
    RopeState& r = *rp;
    if (r.chain->m_links.size() > 0 &&
        r.chain->m_links[0].m_rl != r.length / static_cast<btScalar>(r.segments))
      SetChainRest(*r.chain, r.length, r.segments);  // the soft body reset them
    const btVector3 top = RopeAnchorWorld(r);
    btSoftBody::Node& first = r.chain->m_nodes[0];
    if ((first.m_x - top).length2() > 1e-10f && r.load != kNone)
      Get(r.load).body->activate(true);  // a moving anchor must wake a resting load
    first.m_x = top;
    first.m_v.setZero();
    if (r.load != kNone) {
      btSoftBody::Node& end = r.chain->m_nodes[r.chain->m_nodes.size() - 1];
      end.m_x = RopeLoadWorld(r);
      end.m_v.setZero();
    }
    if (r.tension && r.anchorObject == kNone) r.tension->setPivotB(top);
    KeepChainLength(*r.chain, r.length / static_cast<btScalar>(r.segments), r.load != kNone);
  }
}

void World::Impl::DestroyRope(RopeState& r) {
  if (r.tension) world->removeConstraint(r.tension.get());
  r.tension.reset();
  if (r.chain) world->removeSoftBody(r.chain.get());
  r.chain.reset();
}

RopeId World::CreateRope(ObjectId anchorObject, const Vector3& anchor, ObjectId load,
                         const Vector3& loadPoint, float length, int segments) {
  Impl& w = *impl_;
  auto r = std::make_unique<RopeState>();
  r->anchorObject = w.Find(anchorObject) ? anchorObject : kNone;
  r->anchorPoint = anchor;
  r->length = std::max(length, 1e-3f);
  r->segments = std::max(segments, 1);
  btVector3 top = w.RopeAnchorWorld(*r);
  btVector3 bottom = top - btVector3(0, r->length, 0);
  if (const Obj* l = w.Find(load))
    bottom = l->body->getWorldTransform() * (l->com.inverse() * ToBt(loadPoint));
  r->chain.reset(
      btSoftBodyHelpers::CreateRope(w.world->getWorldInfo(), top, bottom, r->segments - 1, 1 | 2));
  btSoftBody& chain = *r->chain;
  chain.m_cfg.piterations = 6;
  chain.m_cfg.kDP = 0.05f;
  chain.m_cfg.collisions = 0;
  chain.setActivationState(DISABLE_DEACTIVATION);
  SetChainRest(chain, r->length, r->segments);
  w.world->addSoftBody(r->chain.get(), 0, 0);
  w.AttachRopeLoad(*r, load, loadPoint);

  RopeId id = static_cast<RopeId>(w.ropes.size());
  for (size_t i = 0; i < w.ropes.size(); ++i)
    if (!w.ropes[i]) {
      id = static_cast<RopeId>(i);
      break;
    }
  if (id == static_cast<RopeId>(w.ropes.size()))
    w.ropes.push_back(std::move(r));
  else
    w.ropes[id] = std::move(r);
  return id;
}

namespace {
RopeState& GetRope(World::Impl& w, RopeId id) {
  assert(id >= 0 && id < static_cast<RopeId>(w.ropes.size()) && w.ropes[id] && "unknown rope");
  return *w.ropes[id];
}
}  // namespace

void World::DestroyRope(RopeId id) {
  RopeState& r = GetRope(*impl_, id);
  impl_->DestroyRope(r);
  impl_->ropes[id].reset();
}

void World::SetRopeAnchor(RopeId id, ObjectId anchorObject, const Vector3& anchor) {
  RopeState& r = GetRope(*impl_, id);
  if (r.anchorObject == anchorObject && anchorObject == kNone) {
    r.anchorPoint = anchor;  // a world point: the constraint follows in PrepareRopes
    return;
  }
  // On a body the point is taken in the body's frame anew every step; a body turned by
  // code (a helicopter's tilt) makes it wobble by rounding, which is no new anchor.
  constexpr float kSameAnchor = 1e-4f;  // metres
  if (r.anchorObject == anchorObject && glm::distance(r.anchorPoint, anchor) < kSameAnchor) return;
  impl_->AttachRopeAnchor(r, anchorObject, anchor);
}

void World::SetRopeLoad(RopeId id, ObjectId load, const Vector3& loadPoint) {
  RopeState& r = GetRope(*impl_, id);
  if (r.load == load && r.loadPoint == loadPoint) return;
  impl_->AttachRopeLoad(r, load, loadPoint);
}

void World::SetRopeLength(RopeId id, float length) {
  RopeState& r = GetRope(*impl_, id);
  length = std::max(length, 1e-3f);
  if (length == r.length) return;
  r.length = length;
  SetChainRest(*r.chain, length, r.segments);
  if (r.tension) r.tension->setMaxLength(length);
  if (Obj* l = impl_->Find(r.load)) l->body->activate(true);
}

float World::ropeLength(RopeId id) const { return GetRope(*impl_, id).length; }

float World::ropeSpan(RopeId id) const {
  const RopeState& r = GetRope(*impl_, id);
  return (impl_->RopeAnchorWorld(r) - impl_->RopeLoadWorld(r)).length();
}

void World::GetRopePoints(RopeId id, std::vector<Vector3>& out) const {
  const RopeState& r = GetRope(*impl_, id);
  out.clear();
  out.reserve(r.chain->m_nodes.size());
  for (int i = 0; i < r.chain->m_nodes.size(); ++i) out.push_back(FromBt(r.chain->m_nodes[i].m_x));
}

}  // namespace ws::bullet
