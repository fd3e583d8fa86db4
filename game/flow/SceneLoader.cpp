#include "game/flow/SceneGauge.h"

#include "game/flow/FlowUi.h"
#include "platform/tween/Tween.h"

namespace ws::flow {

void PollGauge(Component& owner, AsyncOperation& async, Image& gauge, Ref<Text> text, float wait) {
  const bool ready = async.progress >= kSceneReady;
  Image* g = &gauge;
  Ref<Component> self(&owner);
  Tween::Float(gauge, [g] { return g->fillAmount(); }, [g](float v) { g->SetFillAmount(v); },
               ready ? 1.0f : async.progress, ready ? 5.0f : 1.0f)
      .OnUpdate([g, text] {
        if (text) text->text = Percent(g->fillAmount());
      })
      .OnComplete([self, ready, wait] {
        if (!self) return;
        if (ready)
          self->Invoke("LoadingCompleted", wait);
        else
          self->Invoke("_Loading", 0.5f);
      });
}

void FadeAndActivate(std::shared_ptr<AsyncOperation> async, Image* cover) {
  if (!async) return;
  if (!cover) {
    async->allowSceneActivation = true;
    return;
  }
  Tween::Float(*cover, [cover] { return cover->alpha(); }, [cover](float a) { cover->SetAlpha(a); },
               1.0f, 1.0f)
      .OnComplete([async] { async->allowSceneActivation = true; });
}

}  // namespace ws::flow
