/*
 * Runs a background scene load behind a gauge. Start takes the operation from the subclass's
 * LoadLevel and holds its activation; _Loading then invokes itself again by name until the load is
 * ready, and LoadingCompleted releases the scene.
 */
#include "game/flow/SceneLoader.h"

#include "game/flow/FlowUi.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace ws {

namespace {
// The engine's loader reports at most 0.9 while activation is held back: ready.
constexpr float kSceneReady = 0.9f;
}  // namespace

void SceneLoader::Start() {
  Time::SetTimeScale(1);
  async = LoadLevel();
  if (!async) return;
  async->allowSceneActivation = false;
  if (load)
    _Loading();
  else
    async->allowSceneActivation = true;
}

void SceneLoader::_Loading() {
  if (!async || !load) return;
  // Progress is sampled once per step: at 0.45 the gauge moves to 0.45 in 1 s and the next poll
  // follows 0.5 s later; at 0.9 it runs to 1 in 5 s.
  const bool ready = async->progress >= kSceneReady;
  Image* g = load.get();
  Ref<Component> self(this);
  Tween::Float(
      *g, [g] { return g->fillAmount(); }, [g](float v) { g->SetFillAmount(v); },
      ready ? 1.0f : async->progress, ready ? 5.0f : 1.0f)
      .OnUpdate([g, text = PercentText()] {
        if (text) text->text = flow::Percent(g->fillAmount());
      })
      .OnComplete([self, ready, wait = wait_after_loading] {
        // The loader may be gone when the tween ends.
        if (!self) return;
        if (ready)
          self->Invoke("LoadingCompleted", wait);
        else
          self->Invoke("_Loading", 0.5f);
      });
}

void SceneLoader::LoadingCompleted() {
  if (!async) return;
  Image* cover = blackscreen.get();
  if (!cover) {
    async->allowSceneActivation = true;
    return;
  }
  // The callback holds its own shared_ptr, so the operation stays alive without this component's
  // field.
  Tween::Float(
      *cover, [cover] { return cover->alpha(); }, [cover](float a) { cover->SetAlpha(a); }, 1.0f,
      1.0f)
      .OnComplete([async = async] { async->allowSceneActivation = true; });
}

void SceneLoader::OnClick(const std::string& scene) {
  if (std::string why; !SceneManager::IsSceneOfTheGame(scene, why)) {
    Log::Error("SceneLoader: " + why);
    return;
  }
  Time::SetTimeScale(1);
  if (load) load->SetFillAmount(0);
  SceneManager::LoadSceneAsync(scene, LoadSceneMode::Single);
}

}  // namespace ws
