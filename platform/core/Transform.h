// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// Local values are stored; world values are computed through the parents. Each write
// bumps a change stamp, so facilities such as physics can tell that code or a tween
// moved an object (see worldStamp).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ws {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  // ---- Local pose ----
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localEulerAngles() const;  // each in [0, 360)
  void SetLocalEulerAngles(const Vector3& degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  // Puts back a local pose read from localPosition() and localRotation(), bit for bit:
  // SetLocalRotation normalises again, which can move the last bits, so a pose shown
  // for a while and then put back through it would not be the one taken off.
  void RestoreLocalPose(const Vector3& position, const Quaternion& rotation);

  // ---- World pose ----
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;  // each in [0, 360)
  void SetEulerAngles(const Vector3& degrees);
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;  // world +z of this object
  Vector3 right() const;    // world +x
  Vector3 up() const;       // world +y

  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;

  // ---- Motion ----
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Translate(const Vector3& offset, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));

  // ---- Conversions ----
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;  // rotation only
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
  Vector3 InverseTransformVector(const Vector3& v) const;

  // ---- Hierarchy ----
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps world position, rotation and (lossy) scale.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  // Child by relative path "A/B" (inactive children too).
  Transform* Find(std::string_view relativePath) const;
  Transform* root();
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;

  // Increases on every write to this transform or any of its ancestors.
  uint64_t worldStamp() const;
  uint64_t localStamp() const { return stamp_; }

  // Local and world pose as properties (localPosition, localEulerAngles, position, ...).
  static void Reflect(TypeBuilder<Transform>& t);

 private:
  friend class GameObject;
  friend class Scene;
  void Touch();
  void DetachFromParent();

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t stamp_ = 0;
};

}  // namespace ws
