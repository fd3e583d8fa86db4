/*
 * Supplies the load step of SceneLoader for a scene chosen by name. The name is checked before the
 * load is requested, and either failure is logged and returned as null.
 */
#include "game/flow/LoadingScene.h"

#include "platform/core/Log.h"

namespace ws {

std::shared_ptr<AsyncOperation> LoadingScene::LoadLevel() {
  if (std::string why; !SceneManager::IsSceneOfTheGame(level, why)) {
    Log::Error("LoadingScene: " + why);
    return nullptr;
  }
  auto op = SceneManager::LoadSceneAsync(level, LoadSceneMode::Single);
  if (!op) Log::Error("LoadingScene: cannot load scene \"" + level + "\"");
  return op;
}

void LoadingScene::Reflect(TypeBuilder<LoadingScene>& t) {
  // This member is inherited, so its address has a base class's pointer type; the field type is
  // therefore spelled out.
  t.Field<Ref<Image>>("load", &LoadingScene::load);
  t.Field<Ref<Image>>("blackscreen", &LoadingScene::blackscreen);
  // Exposes only whether an operation is held, with no setter.
  t.Property(
      "async", [](const LoadingScene& s) { return s.async != nullptr; }, nullptr, kNotSerialized);
  t.Field("level", &LoadingScene::level);
  t.Field<float>("wait_after_loading", &LoadingScene::wait_after_loading);
  t.Op("_Loading", &LoadingScene::_Loading);
  t.Op("LoadingCompleted", &LoadingScene::LoadingCompleted);
  t.Op("OnClick", &LoadingScene::OnClick);
}

WORKSITE_COMPONENT(LoadingScene)

}  // namespace ws
