// Shared materials versus a renderer's own copy, and textures by property name.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

using namespace ws;

namespace {
// Each test starts from a reset engine and a fresh scene. Renderer() gives every object the same
// cube, so only the material passed in differs.
struct MaterialTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    SceneManager::CreateScene("Test");
  }
  MeshRenderer* Renderer(const char* name, MaterialPtr m) {
    auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
    r->mesh = Mesh::BuiltIn("Cube");
    r->SetSharedMaterial(std::move(m));
    return r;
  }
};
}  // namespace

TEST_F(MaterialTest, OwnCopyOnFirstUseLeavesOthersShared) {
  auto shared = Material::Create({0, 1, 0, 1});
  auto decal = Texture::Create(4, 4);
  shared->SetTexture("_DecalTex", decal);
  MeshRenderer* a = Renderer("A", shared);
  MeshRenderer* b = Renderer("B", shared);

  // material() puts the copy in the renderer's shared slot too, so from here only b still refers
  // to shared. The ASSERT matters because later writes to own would otherwise change shared.
  MaterialPtr own = a->material();
  ASSERT_NE(own, shared);
  EXPECT_EQ(a->material(), own) << "the copy is made once";
  EXPECT_EQ(a->sharedMaterial(), own) << "after the copy both views are the copy";
  EXPECT_EQ(b->sharedMaterial(), shared);

  // The decal is replaced rather than painted, which shows that setting a name on the copy leaves
  // the entry in shared pointing at the old texture.
  own->color = {1, 0, 0, 1};
  own->SetTexture("_DecalTex", decal->Duplicate());
  EXPECT_EQ(shared->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(shared->GetTexture("_DecalTex"), decal);
  EXPECT_NE(own->GetTexture("_DecalTex"), decal);

  // Writing through the shared material reaches every renderer still sharing it.
  b->sharedMaterial()->color = {0, 0, 1, 1};
  EXPECT_EQ(shared->color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(own->color, (Color{1, 0, 0, 1}));
}

TEST_F(MaterialTest, RendererWithoutMaterialGetsAWhiteOne) {
  auto* r = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
  // sharedMaterial() only reads, so null stays null; material() creates one when there is nothing
  // to copy. Reading must come first.
  EXPECT_EQ(r->sharedMaterial(), nullptr);
  MaterialPtr m = r->material();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->color, Color::White());
}

TEST(Material, TexturesByPropertyName) {
  Material m;
  auto main = Texture::Create(2, 2), decal = Texture::Create(2, 2);
  m.SetTexture("_MainTex", main);
  m.SetTexture("_DecalTex", decal);
  // "_MainTex" and the mainTexture field are the same slot, whereas other names are looked up, and
  // one never set gives null.
  EXPECT_EQ(m.mainTexture, main);
  EXPECT_EQ(m.GetTexture("_MainTex"), main);
  EXPECT_EQ(m.GetTexture("_DecalTex"), decal);
  EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
  // Setting null counts as removal: HasTexture then reports false.
  m.SetTexture("_DecalTex", nullptr);
  EXPECT_FALSE(m.HasTexture("_DecalTex"));

  EXPECT_FALSE(m.transparent());
  m.SetOpacity(0.5f);
  EXPECT_TRUE(m.transparent());
}
