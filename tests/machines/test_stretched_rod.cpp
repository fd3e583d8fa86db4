// A cylinder stretched between two points that move: after each frame it lies on the
// line between them, with the length it covers.
#include <gtest/gtest.h>

#include "game/machines/StretchedRod.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

using namespace ws;

TEST(StretchedRod, FollowsBothEndsEveryFrame) {
  struct Row {
    const char* name;
    Vector3 a, b;
    float length;  // 0: the whole way
    float covered;
  };
  const Row rows[] = {
      {"whole way, slanted", {0, 1, 0}, {3, 5, 0}, 0, 5},
      {"fixed barrel from the first end", {1, 0, 0}, {1, 0, 4}, 1.5f, 1.5f},
      {"straight down", {0, 2, 0}, {0, -2, 0}, 0, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Engine::Reset();
    SceneManager::CreateScene("Test");
    Transform& a = GameObject::Create("A")->transform();
    Transform& b = GameObject::Create("B")->transform();
    GameObject* go = GameObject::Create("Rod");
    go->transform().SetLocalScale({0.2f, 1, 0.2f});
    auto* rod = go->AddComponent<StretchedRod>();
    rod->from = &a;
    rod->to = &b;
    rod->length = r.length;
    a.SetPosition({9, 9, 9});  // moved before the frame: the rod follows where they are now
    a.SetPosition(r.a);
    b.SetPosition(r.b);
    Engine::Get().RunFrame(0.02f);

    const Vector3 dir = glm::normalize(r.b - r.a);
    const Transform& t = go->transform();
    EXPECT_NEAR(glm::distance(t.position(), r.a + dir * (r.covered / 2)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(t.up(), dir), 0, 1e-4);    // the cylinder's axis on the line
    EXPECT_NEAR(t.localScale().y, r.covered / 2, 1e-4);  // the mesh is 2 m long
    EXPECT_FLOAT_EQ(t.localScale().x, 0.2f);             // thickness kept
  }
  Engine::Reset();
}
