/*
 * Stores each transform's pose relative to its parent and works out world values by walking up the
 * parent chain on every call, without caching them. World setters convert into the parent's space
 * and then use the local setters, which stamp the change. Reparenting keeps three things in step:
 * the parent link, the parent's child list and the scene's list of roots, which holds the objects
 * that have no parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace ws {

namespace {
uint64_t stampCounter = 0;
}

void Transform::Touch() { stamp_ = ++stampCounter; }

// The counter is shared by all transforms, so a change to this one or an ancestor gets a number
// above every earlier stamp and raises the maximum. With own stamp 5 and parent stamp 9 the result
// is 9; the next change to either makes it at least 10.
uint64_t Transform::worldStamp() const {
  uint64_t s = stamp_;
  for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
  return s;
}

// ---- local
void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Keeps the rotation at unit length, which the matrix conversion relies on and which repeated
  // Rotate calls would otherwise slowly lose.
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::RestoreLocalPose(const Vector3& position, const Quaternion& rotation) {
  localPosition_ = position;
  localRotation_ = rotation;  // read from localRotation(): normalised already
  Touch();
}
Vector3 Transform::localEulerAngles() const { return QuaternionToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(EulerToQuaternion(d)); }
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}

// ---- world
Matrix4 Transform::localToWorldMatrix() const {
  // Applies scale first, then rotation, then translation. With position (5,0,0), scale 2 and no
  // rotation, the local point (1,0,0) lands on (7,0,0).
  Matrix4 m = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
              glm::scale(Matrix4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}
// Needs a non-zero scale on every axis up the whole chain, because a matrix with a flattened axis
// has no inverse. SetPosition under a parent depends on this too.
Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
void Transform::SetRotation(const Quaternion& q) {
  // Solves parent * local = q for local; the inverse has to be on the left because quaternion
  // products do not commute.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
Vector3 Transform::eulerAngles() const { return QuaternionToEuler(rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(EulerToQuaternion(d)); }
// Multiplies per axis and ignores rotation, so it is only approximate when a rotated child sits
// under a parent with unequal scales.
Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

// ---- motion
void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  Quaternion q = AngleAxis(degrees, axis);
  // Multiplying on the right turns about the object's own axes, multiplying the world rotation on
  // the left turns about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}
void Transform::Rotate(const Vector3& e, Space relativeTo) {
  Quaternion q = EulerToQuaternion(e);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}
void Transform::Translate(const Vector3& offset, Space relativeTo) {
  // TransformDirection leaves scale out, so an offset of length 1 moves the object one world unit
  // however it is scaled.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 d = worldPoint - position();
  // A point at the object's own position gives no direction to face, so the rotation is left as it
  // was.
  if (glm::length(d) > 1e-9f) SetRotation(LookRotation(d, worldUp));
}

// ---- conversions
Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}
// The w of 0 drops translation but keeps scale. With position (5,0,0), scale 2 and no rotation,
// (1,0,0) becomes (2,0,0) here, (7,0,0) in TransformPoint and (1,0,0) in TransformDirection.
Vector3 Transform::TransformVector(const Vector3& v) const {
  return Vector3(localToWorldMatrix() * Vector4(v, 0));
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return Vector3(worldToLocalMatrix() * Vector4(v, 0));
}

// ---- hierarchy
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose has to be read before the links change, since it is computed through the old
  // parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  GameObject& go = gameObject();
  Scene* scene = go.scene();
  if (!parent_ && scene) scene->RemoveRoot(&go);
  DetachFromParent();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(this);
    // An object follows its parent into the parent's scene.
    Scene* target = newParent->gameObject().scene();
    if (target && target != scene) go.MoveToScene(*target);
  } else if (scene) {
    scene->AddRoot(&go);
  }
  // Recomputes the local values against the new parent: world scale 2 under a parent of scale 4
  // gives local scale 0.5. Where the parent's scale is 0 the world value is stored undivided.
  // Without worldPositionStays the local values stay and the object may move in the world.
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  // Needed even when the local values did not change, because the new chain may hold only older
  // stamps and the world pose can still differ.
  Touch();
  go.RefreshActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy()
                                      : (go.scene() && go.scene()->isLoaded()));
}

// Takes one name per level, so "A/B" looks for A among the children and then for B under it. The
// first match at a level is final: if two children are named A, only the first is searched for B.
// Empty parts are skipped, so "/A//B" means the same, and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name == part && !c->gameObject().IsDestroying()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
  }
  if (Scene* sc = gameObject().scene()) {
    auto& r = sc->GetRootGameObjects();
    return static_cast<int>(std::find(r.begin(), r.end(), &gameObject()) - r.begin());
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& s = parent_->children_;
    // Removing first makes the index count the other siblings only. With four children and index
    // 9, three are left, the index is clamped to 3 and this one goes last.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
  } else if (Scene* sc = gameObject().scene()) {
    sc->RemoveRoot(&gameObject());
    sc->AddRoot(&gameObject(), index);
  }
}

// Far above any real child count, so for a child the clamp turns it into the end position.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::Reflect(TypeBuilder<Transform>& t) {
  t.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
  t.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
  t.Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation);
  t.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
  t.Property("position", &Transform::position, &Transform::SetPosition);
  t.Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles);
  t.Property("rotation", &Transform::rotation, &Transform::SetRotation);
  // Has no setter to pass, as the value is a product over the whole chain.
  t.Property("lossyScale", &Transform::lossyScale, nullptr);
  t.Property("childCount", &Transform::childCount, nullptr);
}

}  // namespace ws
