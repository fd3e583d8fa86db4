/*
 * Steps one clip at a time over the object's children. Play looks the clip up by name, stores its
 * index and poses its first frame at once; Update then adds the frame's time and samples the clip
 * again. An index of -1 means nothing plays, which is how Stop and the end of a non-looping clip
 * are both recorded.
 */
#include "platform/animation/Animation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ws {

const AnimationClip* Animation::Find(std::string_view name, int* index) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) {
      if (index) *index = static_cast<int>(i);
      return &clips[i];
    }
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  int index = -1;
  const AnimationClip* c = Find(name, &index);
  // A failed lookup returns before any state changes, so a clip that is already playing goes on.
  if (!c) {
    Log::Warning("Animation on " + gameObject().path() + ": no clip \"" + std::string(name) + "\"");
    return false;
  }
  playing_ = index;
  elapsed_ = 0;
  // The cache lines up with the previous clip's tracks; a new clip with the same number of tracks
  // would otherwise move the old clip's objects.
  targets_.clear();
  c->Sample(transform(), 0, targets_);
  return true;
}

void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && clips[playing_].name == name;
}

void Animation::Start() {
  // A clip started before this point is not restarted.
  if (playAutomatically && !clip.empty() && playing_ < 0) Play(clip);
}

void Animation::Update() {
  if (playing_ < 0 || playing_ >= static_cast<int>(clips.size())) return;
  const AnimationClip& c = clips[playing_];
  elapsed_ += Time::deltaTime();
  c.Sample(transform(), c.ClipTime(elapsed_), targets_);
  // Checked after sampling, so a 1 s clip whose clock reaches 1.1 s is still posed at 1 s before
  // it stops.
  if (!c.loop && elapsed_ >= c.length()) playing_ = -1;  // rests on its last frame
}

void Animation::Reflect(TypeBuilder<Animation>& t) {
  t.Property("enabled", &Component::enabled, &Component::SetEnabled);
  t.Field("clips", &Animation::clips);
  t.Field("clip", &Animation::clip);
  t.Field("playAutomatically", &Animation::playAutomatically);
  t.Property("isPlaying", &Animation::isPlaying, nullptr, kNotSerialized);
  t.Op("Play", &Animation::PlayDefault);
  t.Op("Play", &Animation::PlayNamed);
  t.Op("Stop", &Animation::Stop);
}

WORKSITE_COMPONENT(Animation)

}  // namespace ws
