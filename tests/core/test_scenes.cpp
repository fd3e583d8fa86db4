// Scene manager: background loads held at 0.9, additive load and unload, single loads.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace ws;

namespace {
// Counts the Awake calls of all scenes together, which shows whether a loaded scene has been
// activated.
int awakes = 0;
class Waker : public Component {
 public:
  void Awake() override { ++awakes; }
};

struct SceneTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    awakes = 0;
    // The position in this list is the build index: 0 is Menu and 1 is Play.
    SceneManager::SetBuildList({"Menu", "Play"});
    // Each scene gets one root named after it, with a Waker.
    SceneManager::SetSceneBuilder([](Scene& s, std::string& err) {
      // The comma expression stores the error text and then returns false, which reports the
      // failed build.
      if (s.name == "Broken") return err = "bad file", false;
      GameObject::Create(s.name + "Root", &s)->AddComponent<Waker>();
      return true;
    });
  }
  // The builder is static and would otherwise stay in place for tests that run later.
  void TearDown() override { SceneManager::SetSceneBuilder(nullptr); }
};
}  // namespace

WORKSITE_COMPONENT(Waker)

TEST_F(SceneTest, BackgroundLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  auto op = SceneManager::LoadSceneAsync("Play", LoadSceneMode::Additive);
  // Set before the first frame runs, so that the load cannot activate the scene on its own.
  op->allowSceneActivation = false;
  for (int i = 0; i < 20; ++i) Engine::Get().RunFrame(1.0f / 60);
  // Twenty frames bring the load up to 0.9 and no further. The one Awake so far is Menu's.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(awakes, 1);  // the staged scene sleeps
  EXPECT_EQ(GameObject::Find("PlayRoot"), nullptr);
  op->allowSceneActivation = true;
  Engine::Get().RunFrame(1.0f / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(awakes, 2);
  EXPECT_NE(GameObject::Find("PlayRoot"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Menu");  // additive keeps the active scene
}

TEST_F(SceneTest, AdditiveLoadAndUnload) {
  SceneManager::LoadScene("Menu");
  SceneManager::LoadScene("Play", LoadSceneMode::Additive);
  EXPECT_TRUE(SceneManager::IsLoaded("Menu"));
  EXPECT_TRUE(SceneManager::IsLoaded("Play"));
  // Taken while the scene is loaded; the handle reads as empty once its object is destroyed.
  Ref<GameObject> playRoot(GameObject::Find("PlayRoot"));
  auto op = SceneManager::UnloadSceneAsync("Play");
  Engine::Get().RunFrame(1.0f / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(SceneManager::IsLoaded("Play"));
  EXPECT_FALSE(playRoot);
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(SceneTest, SingleLoadReplacesAllButTheKeptObjects) {
  SceneManager::LoadScene("Menu");
  GameObject* keep = GameObject::Create("Facade");
  DontDestroyOnLoad(keep);
  Ref<GameObject> menuRoot(GameObject::Find("MenuRoot"));
  SceneManager::LoadScene(1);
  // No frame has run since the load: a single load destroys the old scene's objects before it
  // returns.
  EXPECT_FALSE(menuRoot);
  EXPECT_NE(GameObject::Find("Facade"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Play");
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 1);
}

TEST_F(SceneTest, AFailedBuildRunsNothing) {
  EXPECT_FALSE(SceneManager::LoadScene("Broken"));
  // SetUp creates no scene here, so a count of 0 means that the failed load left nothing behind.
  EXPECT_EQ(SceneManager::sceneCount(), 0);
  // Index 7 lies outside the build list of two scenes.
  EXPECT_FALSE(SceneManager::LoadScene(7));
}
