// Cameras, lights and mesh renderers built from scene files: built-in meshes by name,
// colours, and renderers with equal settings sharing a material (one draw batch).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameInput.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneFiles.h"

using namespace ws;

namespace {
// Two crates use the same mesh and colour while the barrel differs in both, so the three renderers
// should need only two materials and two draw batches. Colours come in both accepted forms, a hex
// string and an array of numbers.
const char* kScene = R"({
  "name": "LitYard",
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 3, -8], "eulerAngles": [15, 0, 0]},
     "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "clearFlags": "SolidColor",
                                                  "backgroundColor": "#203040"}}]},
    {"name": "Sun", "transform": {"eulerAngles": [50, 30, 0]},
     "components": [{"type": "Light", "fields": {"intensity": 1.2, "shadows": false}}]},
    {"name": "CrateA", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#FF8000"}}]},
    {"name": "CrateB", "transform": {"position": [2, 0, 0]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#FF8000"}}]},
    {"name": "Barrel", "transform": {"position": [-2, 0, 0]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "color": [0.2, 0.3, 0.9]}}]}
  ]
})";

// Every test starts and ends with a reset engine, so objects looked up by name come from the scene
// that test loaded itself.
struct SceneData : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    // The log history outlives a single test, and some tests search or count its entries, so it is
    // emptied before each one. Clearing after the reset also drops anything the reset may have
    // logged.
    Log::ClearHistory();
    SceneFiles::Install();
  }
  void TearDown() override { Engine::Reset(); }
};
}  // namespace

// Takes the scene text through the whole path: written to a temporary file, loaded, run for one
// frame, then checked as components, as materials and finally as draw batches.
TEST_F(SceneData, BuildsALitSceneWithSharedMaterials) {
  std::string path = ::testing::TempDir() + "/LitYard.json";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // LoadScene opens the same path.
  std::ofstream(path) << kScene;
  ASSERT_TRUE(SceneManager::LoadScene(path));
  Engine::Get().RunFrame(1 / 60.0f);

  Camera* cam = Camera::active();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView, 50);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
  // The last hex pair of #203040 is blue: 0x40 is 64, so the channel is 64 / 255, about 0.251. The
  // tolerance allows for float rounding in the conversion.
  EXPECT_NEAR(cam->backgroundColor.b, 0x40 / 255.0f, 1e-4f);
  // An ASSERT rather than an EXPECT, because the next line dereferences the light and a null would
  // crash the test program instead of failing this test.
  ASSERT_NE(Light::main(), nullptr);
  EXPECT_FALSE(Light::main()->shadows);

  auto* a = GameObject::Find("CrateA")->GetComponent<MeshRenderer>();
  auto* b = GameObject::Find("CrateB")->GetComponent<MeshRenderer>();
  auto* barrel = GameObject::Find("Barrel")->GetComponent<MeshRenderer>();
  EXPECT_EQ(a->mesh, Mesh::BuiltIn("Cube"));
  EXPECT_EQ(barrel->mesh, Mesh::BuiltIn("Cylinder"));
  // Compares the material objects themselves, not their contents: two separate materials of the
  // same colour would fail here.
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "equal scene settings share a material";
  EXPECT_NE(a->sharedMaterial(), barrel->sharedMaterial());
  // #FF8000 becomes red 255 / 255 = 1, green 128 / 255 and blue 0. The text gives no alpha, which
  // must then come out as 1.
  EXPECT_EQ(a->sharedMaterial()->color, (Color{1, 128 / 255.0f, 0, 1}));

  FrameInput frame;
  BuildFrame(frame, 640, 360, nullptr, nullptr, nullptr);
  // Three renderers give two batches: the crates share mesh and material and merge into one, and
  // the barrel gets its own.
  ASSERT_EQ(frame.opaque.size(), 2u);
  // Stays 0 if no batch uses the cube mesh, so a missing batch fails the count below just as an
  // unmerged one does.
  uint32_t cubes = 0;
  for (const DrawBatch& batch : frame.opaque)
    if (batch.mesh == a->mesh.get()) cubes = batch.instanceCount;
  EXPECT_EQ(cubes, 2u);
}

// A bad mesh name does not fail the load: the scene still loads, the object keeps its renderer
// with a null mesh, and the error names both the object and the mesh.
TEST_F(SceneData, UnknownMeshNameIsLoggedWithTheObjectPath) {
  std::string path = ::testing::TempDir() + "/BadMesh.json";
  std::ofstream(path) << R"({"name": "BadMesh", "objects": [
    {"name": "Thing", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Teapot"}}]}]})";
  ASSERT_TRUE(SceneManager::LoadScene(path));
  bool logged = false;
  // Both pieces of text must be in the same Error entry; two entries holding one each would not
  // count.
  for (const LogEntry& e : Log::History())
    logged |= e.level == LogLevel::Error && e.text.find("/Thing") != std::string::npos &&
              e.text.find("Teapot") != std::string::npos;
  EXPECT_TRUE(logged);
  auto* r = GameObject::Find("Thing")->GetComponent<MeshRenderer>();
  EXPECT_EQ(r->mesh, nullptr) << "drawn as nothing rather than a wrong shape";
}

TEST_F(SceneData, TextureFilesWrapAsTheRendererAsks) {
  // The same files with another wrap mode are other texture objects, so a clamped wall
  // never changes how a repeated one samples.
  std::string path = ::testing::TempDir() + "/Walls.json";
  // Clamped lists textureWrapMode before its textures and ClampedFirst lists it after them, so the
  // wrap mode has to reach textures named earlier as well as later. Repeated leaves it out and
  // gets the default.
  std::ofstream(path) << R"({"name": "Walls", "objects": [
    {"name": "Repeated", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad",
      "mainTexture": "content/textures/paint_wall_left.png", "decalTexture": "content/textures/paint_primer.png"}}]},
    {"name": "Clamped", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad",
      "textureWrapMode": "Clamp", "mainTexture": "content/textures/paint_wall_left.png",
      "decalTexture": "content/textures/paint_primer.png"}}]},
    {"name": "ClampedFirst", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad",
      "mainTexture": "content/textures/paint_wall_left.png", "decalTexture": "content/textures/paint_primer.png",
      "textureWrapMode": "Clamp"}}]}
  ]})";
  ASSERT_TRUE(SceneManager::LoadScene(path));
  auto material = [](const char* name) {
    return GameObject::Find(name)->GetComponent<MeshRenderer>()->sharedMaterial();
  };
  MaterialPtr repeated = material("Repeated"), clamped = material("Clamped");
  ASSERT_NE(repeated->mainTexture, nullptr);
  ASSERT_NE(clamped->GetTexture("_DecalTex"), nullptr);
  EXPECT_EQ(repeated->mainTexture->wrapMode, TextureWrapMode::Repeat);
  EXPECT_EQ(repeated->GetTexture("_DecalTex")->wrapMode, TextureWrapMode::Repeat);
  EXPECT_EQ(clamped->mainTexture->wrapMode, TextureWrapMode::Clamp);
  EXPECT_EQ(clamped->GetTexture("_DecalTex")->wrapMode, TextureWrapMode::Clamp);
  // Sharing one material also means both renderers ended up with the same clamped texture objects.
  EXPECT_EQ(material("ClampedFirst"), clamped) << "field order does not matter";
}

TEST_F(SceneData, TexturesOutsideTheContentFolderAreRefusedAndTheSurfaceStaysPlain) {
  // A real file outside the content folder, so only the path rule keeps it out.
  const std::string outside = ::testing::TempDir() + "/worksite_outside.png";
  // The source path is relative, so the test must run from the folder that holds content.
  // Overwriting lets it pass when an earlier run stopped before removing its copy.
  std::filesystem::copy_file("content/textures/hoarding.png", outside,
                             std::filesystem::copy_options::overwrite_existing);
  struct Row {
    const char* name;
    std::string texture;
    const char* why;
  };
  const Row rows[] = {
      {"absolute", outside, "is absolute"},
      {"parent parts", "content/../tests/../content/textures/hoarding.png", "\"..\" part"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // SetUp runs once per test, not per row, so the reset and the cleared log are repeated here;
    // otherwise the second row would also count the first row's error.
    Engine::Reset();
    Log::ClearHistory();
    const std::string path = ::testing::TempDir() + "/Outside.json";
    // The texture path is spliced into the JSON without escaping, so a row must not hold quotes or
    // backslashes.
    std::ofstream(path) << R"({"name": "Outside", "objects": [
      {"name": "Wall", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad",
        "mainTexture": ")" + r.texture +
                               R"("}}]}]})";
    ASSERT_TRUE(SceneManager::LoadScene(path));
    EXPECT_EQ(GameObject::Find("Wall")->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture,
              nullptr);
    int errors = 0;
    for (const LogEntry& e : Log::History())
      if (e.level == LogLevel::Error) {
        ++errors;
        EXPECT_NE(e.text.find(r.why), std::string::npos) << e.text;
        EXPECT_NE(e.text.find(r.texture), std::string::npos) << e.text;
      }
    // Exactly one error per refused texture: none would hide the refusal, and more would repeat
    // it.
    EXPECT_EQ(errors, 1);
  }
  std::filesystem::remove(outside);
}

TEST_F(SceneData, TextureTilingReachesTheSharedMaterial) {
  std::string path = ::testing::TempDir() + "/Tiled.json";
  // WallA and WallB hold equal settings in a different order. Panel has the same scale but no
  // textureSpace, and Plain has neither, so these two show the defaults.
  std::ofstream(path) << R"({"name": "Tiled", "objects": [
    {"name": "WallA", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube",
      "mainTexture": "content/textures/hoarding.png", "textureScale": [0.5, 0.25], "textureSpace": "World"}}]},
    {"name": "WallB", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube",
      "textureSpace": "World", "textureScale": [0.5, 0.25], "mainTexture": "content/textures/hoarding.png"}}]},
    {"name": "Panel", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube",
      "mainTexture": "content/textures/hoarding.png", "textureScale": [0.5, 0.25]}}]},
    {"name": "Plain", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube",
      "mainTexture": "content/textures/hoarding.png"}}]}
  ]})";
  ASSERT_TRUE(SceneManager::LoadScene(path));
  auto material = [](const char* name) {
    return GameObject::Find(name)->GetComponent<MeshRenderer>()->sharedMaterial();
  };
  MaterialPtr wall = material("WallA");
  // Exact comparison works because 0.5 and 0.25 have exact float values.
  EXPECT_EQ(wall->textureScale, Vector2(0.5f, 0.25f));
  EXPECT_EQ(wall->textureSpace, TextureSpace::World);
  EXPECT_EQ(material("WallB"), wall) << "equal tiling shares one material, whatever the order";
  EXPECT_EQ(material("Panel")->textureSpace, TextureSpace::Mesh);
  // Texture and scale are equal here, so the texture space alone must be enough to keep the
  // materials apart.
  EXPECT_NE(material("Panel"), wall);
  EXPECT_EQ(material("Plain")->textureScale, Vector2(1, 1)) << "the default tiles once a face";
}
