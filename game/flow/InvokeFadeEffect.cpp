/*
 * Hides a scene change behind the black panel. _Invoke shows the panel and listens for the end of
 * its show, OnShown then starts the wait, and Done performs the action and uncovers the screen.
 * The listener id is the shared state: nonzero means a fade is still waiting for the panel.
 */
#include "game/flow/InvokeFadeEffect.h"

#include "game/flow/FlowUi.h"
#include "game/flow/UIManager.h"
#include "platform/core/Log.h"

namespace ws {

void InvokeFadeEffect::_Invoke() {
  Log::Info("Fade Effect");
  UIManager* ui = UIManager::instance.get();
  if (!ui || !ui->BlackScreen) {
    Invoke("Done", wait);
    return;
  }
  ui->BlackScreen->Show();
  // One handler at a time: a second run before the cover is up still ends in one Done.
  if (shownListener_ == 0)
    shownListener_ =
        ui->BlackScreen->onShowFinished.AddListener([self = Ref<InvokeFadeEffect>(this)] {
          if (self) self->OnShown();
        });
}

void InvokeFadeEffect::OnShown() {
  // Detached before the wait, so a later show of the shared panel by other code cannot schedule
  // another Done.
  StopListening();
  Invoke("Done", wait);
}

void InvokeFadeEffect::StopListening() {
  UIManager* ui = UIManager::instance.get();
  if (ui && ui->BlackScreen && shownListener_)
    ui->BlackScreen->onShowFinished.RemoveListener(shownListener_);
  // Cleared even if the panel is gone, otherwise _Invoke would not subscribe again.
  shownListener_ = 0;
}

void InvokeFadeEffect::OnDestroy() { StopListening(); }

void InvokeFadeEffect::Done() {
  // The action runs before the switches, so these lists override control changes it makes
  // directly.
  OnInvoke.Invoke();
  UIManager* ui = UIManager::instance.get();
  if (ui) {
    for (Control c : DeactiveControls) ui->SetControls(c, false);
    for (Control c : ActiveControls) ui->SetControls(c, true);
    flow::Hide(ui->BlackScreen);
  }
  Log::Info("Done");
}

void InvokeFadeEffect::Reflect(TypeBuilder<InvokeFadeEffect>& t) {
  t.Field("wait", &InvokeFadeEffect::wait);
  t.Field("OnInvoke", &InvokeFadeEffect::OnInvoke);
  t.Field("DeactiveControls", &InvokeFadeEffect::DeactiveControls);
  t.Field("ActiveControls", &InvokeFadeEffect::ActiveControls);
  t.Op("_Invoke", &InvokeFadeEffect::_Invoke);
  t.Op("Done", &InvokeFadeEffect::Done);
}

WORKSITE_COMPONENT(InvokeFadeEffect)

}  // namespace ws
