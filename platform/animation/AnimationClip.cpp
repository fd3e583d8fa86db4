/*
 * Evaluates keyframed tracks at a point in time. ClipTime maps playing time into the clip, then
 * Sample finds each track's object, uses Locate to pick the keys around that time and writes the
 * blended local position and rotation. The caller owns the cache of target objects and must clear
 * it when it changes clips.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace ws {

namespace {

// Index of the last key at or before t (keys in time order), and the blend to the next.
template <class Key>
std::pair<size_t, float> Locate(const std::vector<Key>& keys, float t) {
  // Finds the first key later than t, so the key before it is the one wanted. With keys at 0, 1
  // and 2 and t = 1.5 this is the key at 2, giving index 1 and blend 0.5.
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float time, const Key& k) { return time < k.time; });
  if (it == keys.begin()) return {0, 0.0f};
  size_t i = static_cast<size_t>(it - keys.begin()) - 1;
  // A blend of 0 also tells Sample not to read key i + 1, which does not exist here.
  if (i + 1 >= keys.size()) return {i, 0.0f};
  float span = keys[i + 1].time - keys[i].time;
  return {i, span > 0 ? (t - keys[i].time) / span : 1.0f};
}

}  // namespace

void PositionKey::Reflect(TypeBuilder<PositionKey>& t) {
  t.Field("time", &PositionKey::time);
  t.Field("value", &PositionKey::value);
}

void RotationKey::Reflect(TypeBuilder<RotationKey>& t) {
  t.Field("time", &RotationKey::time);
  t.Field("euler", &RotationKey::euler);
}

void AnimationTrack::Reflect(TypeBuilder<AnimationTrack>& t) {
  t.Field("path", &AnimationTrack::path);
  t.Field("position", &AnimationTrack::position);
  t.Field("rotation", &AnimationTrack::rotation);
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& t) {
  t.Field("name", &AnimationClip::name);
  t.Field("loop", &AnimationClip::loop);
  t.Field("tracks", &AnimationClip::tracks);
}

float AnimationClip::length() const {
  float end = 0;
  for (const AnimationTrack& tr : tracks) {
    // The last element is the latest key only because keys are in time order.
    if (!tr.position.empty()) end = std::max(end, tr.position.back().time);
    if (!tr.rotation.empty()) end = std::max(end, tr.rotation.back().time);
  }
  return end;
}

float AnimationClip::ClipTime(float elapsed) const {
  const float len = length();
  // fmod with a length of 0 would give NaN; a clip whose keys are all at time 0 is simply posed
  // there.
  if (len <= 0) return 0;
  // A looping 2 s clip at 5 s gives 1 s, and at exactly 2 s it is back at 0.
  if (loop) return std::fmod(std::max(elapsed, 0.0f), len);
  return std::clamp(elapsed, 0.0f, len);
}

void AnimationClip::Sample(Transform& root, float t, std::vector<Ref<Transform>>& targets) const {
  // Only a differing track count is noticed here, not a different clip of the same size.
  if (targets.size() != tracks.size()) targets.assign(tracks.size(), nullptr);
  for (size_t i = 0; i < tracks.size(); ++i) {
    const AnimationTrack& tr = tracks[i];
    Transform* target = targets[i].get();
    if (!target) {
      target = tr.path.empty() ? &root : root.Find(tr.path);
      // The slot stays null, so the lookup is repeated on the next call.
      if (!target) continue;  // the object is not there (yet): nothing to pose
      targets[i] = target;
    }
    if (!tr.position.empty()) {
      auto [k, f] = Locate(tr.position, t);
      Vector3 p = tr.position[k].value;
      if (f > 0) p = glm::mix(p, tr.position[k + 1].value, f);
      target->SetLocalPosition(p);
    }
    if (!tr.rotation.empty()) {
      auto [k, f] = Locate(tr.rotation, t);
      Quaternion q = EulerToQuaternion(tr.rotation[k].euler);
      // Blending quaternions rather than angles turns 20 degrees from 350 to 10, not 340 the other
      // way.
      if (f > 0) q = glm::slerp(q, EulerToQuaternion(tr.rotation[k + 1].euler), f);
      target->SetLocalRotation(q);
    }
  }
}

WORKSITE_RECORD(PositionKey)
WORKSITE_RECORD(RotationKey)
WORKSITE_RECORD(AnimationTrack)
WORKSITE_RECORD(AnimationClip)

}  // namespace ws
