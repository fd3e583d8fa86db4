// Clips from scene data posing child objects: played by name, and chosen by an
// animator's boolean parameters.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Value.h"

using namespace ws;

namespace {

// Builds Fish > Body > Tail. Components go on the root, so the clip path "Body/Tail" is relative
// to the object that holds the animation.
struct AnimationTest : ::testing::Test {
  GameObject* root = nullptr;
  Transform* tail = nullptr;
  void SetUp() override {
    Engine::Reset();
    SceneManager::CreateScene("Test");
    root = GameObject::Create("Fish");
    GameObject* body = GameObject::Create("Body");
    body->transform().SetParent(&root->transform());
    GameObject* t = GameObject::Create("Tail");
    t->transform().SetParent(&body->transform());
    tail = &t->transform();
  }
  void Frames(int n) {
    // At 0.02 s a frame, 50 frames make one second of clip time.
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(0.02f);
  }
  // Sets a reflected field from JSON, as the scene loader does.
  template <class T>
  void Set(T* c, const char* field, const char* json) {
    // A failed ASSERT returns from this helper only, and the calling test carries on. The field
    // must be a registered one, because the lookup result is used directly.
    JsonParseResult v = ParseJson(json);
    ASSERT_TRUE(v.ok()) << v.error;
    std::string err;
    ASSERT_TRUE(TypeRegistry::Of<T>().FindField(field)->set(c, v.value, nullptr, err)) << err;
  }
};

// The first clip moves and turns the tail over 1 s without looping. Swim goes out and back, so its
// end meets its start when it loops. Idle is a single key, a fixed pose.
const char* kClips = R"([
  {"name": "FishSkeleton|outwater", "tracks": [
    {"path": "Body/Tail", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}],
     "rotation": [{"time": 0, "euler": [0, 0, 0]}, {"time": 1, "euler": [0, 90, 0]}]}]},
  {"name": "Swim", "loop": true, "tracks": [
    {"path": "Body/Tail", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 0, 0]},
                                       {"time": 1, "value": [0, 0, 0]}]}]},
  {"name": "Idle", "tracks": [{"path": "Body/Tail", "position": [{"time": 0, "value": [0, 0, -1]}]}]}
])";

TEST_F(AnimationTest, ClipPlayedByNameMovesChildObjects) {
  struct Row {
    const char* clip;
    int frames;
    Vector3 position;
    float yaw;
    bool playing;
  };
  const Row rows[] = {
      {"FishSkeleton|outwater", 25, {0, 1, 0}, 45, true},    // halfway
      {"FishSkeleton|outwater", 100, {0, 2, 0}, 90, false},  // held on its last frame
      {"Swim", 60, {0.4f, 0, 0}, 0, true},                   // looped: 1.2 s is 0.2 s in
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.clip) + " after " + std::to_string(r.frames) + " frames");
    // Each row gets a new scene, and root and tail are reassigned, so pointers from the previous
    // row must not be used.
    SetUp();
    auto* anim = root->AddComponent<Animation>();
    Set(anim, "clips", kClips);
    // Turned off before the first frame, so that Play alone starts a clip and the row's frames
    // count from that call.
    anim->playAutomatically = false;
    Frames(1);
    ASSERT_TRUE(anim->Play(r.clip));
    Frames(r.frames);
    // For Swim, 60 frames are 1.2 s, which wraps to 0.2 s; that is 0.2 / 0.5 of the way to x = 1,
    // hence 0.4.
    EXPECT_NEAR(glm::distance(tail->localPosition(), r.position), 0, 1e-3f);
    EXPECT_NEAR(tail->localEulerAngles().y, r.yaw, 0.05f);
    EXPECT_EQ(anim->isPlaying(), r.playing);
  }
  auto* anim = root->GetComponent<Animation>();
  EXPECT_FALSE(anim->Play("NoSuchClip"));
}

TEST_F(AnimationTest, AnimatorParametersSelectStates) {
  auto* animator = root->AddComponent<Animator>();
  Set(animator, "clips", kClips);
  Set(animator, "parameters", R"([{"name": "Caught"}, {"name": "Swimming"}])");
  // Order is priority here: Idle has no condition and would match at any time, so it comes last.
  Set(animator, "states", R"([
    {"name": "Out", "clip": "FishSkeleton|outwater", "when": ["Caught"]},
    {"name": "Swim", "clip": "Swim", "when": ["Swimming"]},
    {"name": "Idle", "clip": "Idle"}])");
  struct Row {
    bool caught, swimming;
    const char* state;
    Vector3 position;  // after 0.5 s in the state
  };
  // The rows share one animator and run in sequence, so the last one also checks the return from
  // Out to Idle once both parameters are cleared.
  const Row rows[] = {
      {false, false, "Idle", {0, 0, -1}},
      {false, true, "Swim", {1, 0, 0}},
      {true, true, "Out", {0, 1, 0}},  // the first matching state wins
      {false, false, "Idle", {0, 0, -1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.state);
    animator->SetBool("Caught", r.caught);
    animator->SetBool("Swimming", r.swimming);
    // Swim peaks at x = 1 at 0.5 s and moves 0.04 per frame, so being one frame off would exceed
    // the tolerance.
    Frames(26);  // the switching frame, then 0.5 s
    EXPECT_EQ(animator->currentState(), r.state);
    EXPECT_NEAR(glm::distance(tail->localPosition(), r.position), 0, 1e-3f);
  }
}

}  // namespace
