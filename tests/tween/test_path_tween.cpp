// Catmull-Rom path tweens and the path-tween component.
#include "platform/core/Value.h"
#include "platform/tween/PathTween.h"
#include "tests/tween/TweenFixture.h"

namespace ws {
namespace {

using PathTweenTest = TweenFixture;

// Mirror-symmetric about the middle waypoint, so the middle waypoint lies at exactly
// half the path's length.
const Vector3 kStart{0, 0, 0}, kMiddle{1, 1, 1}, kEnd{2, 0, 2};

TEST_F(PathTweenTest, PathStartsWhereTheObjectIsAndPassesThroughEveryWaypoint) {
  GameObject* go = GameObject::Create("Load");
  Transform& t = go->transform();
  t.SetLocalPosition({5, 5, 5});
  Tween path = Tween::PathLocal(t, {kMiddle, kEnd}, 2).SetEase(Ease::Linear).SetDelay(0.25f);
  Run(0.1875f);
  t.SetLocalPosition(kStart);  // moved before the delay ends: the path starts here
  Run(kFrame);
  ExpectNear(t.localPosition(), kStart, 0);

  Run(0.5f);  // a quarter of the length: on the curve, above the straight chord
  EXPECT_GT(t.localPosition().y, 0.55f);
  Run(0.5f);
  ExpectNear(t.localPosition(), kMiddle, 1e-4f);
  Run(1);
  EXPECT_EQ(t.localPosition(), kEnd);
  EXPECT_FALSE(path.IsActive());
}

TEST_F(PathTweenTest, ComponentFromSceneFieldsPlaysAndStopsWhereItIs) {
  struct Row {
    const char* name;
    const char* fields;
  };
  const Row rows[] = {
      {"restart for ever", R"({"waypoints": [[4, 0, 0], [4, 0, 4]], "duration": 2, "loops": -1})"},
      {"yoyo linear",
       R"({"waypoints": [{"x": 4}, {"x": 4, "z": 4}], "duration": 2, "loops": 3,
           "loopType": "Yoyo", "ease": "Linear"})"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Engine::Reset();
    GameObject* fish = GameObject::Create("Fish");
    // Added and configured by name, as the scene loader does.
    const TypeInfo* type = TypeRegistry::Find("PathTween");
    ASSERT_NE(type, nullptr);
    Component* c = fish->AddComponent(*type);
    const JsonParseResult fields = ParseJson(r.fields);
    ASSERT_TRUE(fields.ok()) << fields.error;
    for (const auto& [name, value] : fields.value.asObject()) {
      std::string error;
      ASSERT_TRUE(type->FindField(name)->set(type->fromComponent(c), value, nullptr, error))
          << name << ": " << error;
    }
    auto* swim = static_cast<PathTween*>(c);

    Run(0.75f);
    EXPECT_TRUE(swim->isPlaying());
    const Vector3 where = fish->transform().localPosition();
    EXPECT_GT(glm::length(where), 0.5f) << "it swims from the start";
    swim->Stop();
    EXPECT_FALSE(swim->isPlaying());
    Run(1);
    EXPECT_EQ(fish->transform().localPosition(), where);
  }
}

}  // namespace
}  // namespace ws
