// Plays clips by name on its object's children: Play("FishSkeleton|outwater"). One clip
// plays at a time; a clip that does not loop stops on its last frame. Game time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

namespace ws {

class Animation : public Component {
 public:
  std::vector<AnimationClip> clips;
  std::string clip;  // played by Play() and at start when playAutomatically
  bool playAutomatically = true;

  // Starts `name` from its beginning. False (and a warning) when there is no such clip.
  bool Play(std::string_view name);
  bool Play() { return Play(clip); }
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // Seconds since the playing clip started.
  float time() const { return elapsed_; }

  static void Reflect(TypeBuilder<Animation>& t);

 private:
  // Reflected forms of Play (scene events ignore the result).
  void PlayDefault() { Play(); }
  void PlayNamed(const std::string& name) { Play(name); }
  void Start() override;
  void Update() override;
  const AnimationClip* Find(std::string_view name, int* index = nullptr) const;
  int playing_ = -1;  // index in clips
  float elapsed_ = 0;
  std::vector<Ref<Transform>> targets_;
};

}  // namespace ws
