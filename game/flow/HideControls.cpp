/*
 * Applies two lists of control groups through the screen manager on one call, and does nothing
 * when no screen manager exists.
 */
#include "game/flow/HideControls.h"

#include "game/flow/UIManager.h"

namespace ws {

void HideControls::HideShowControls() {
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  // Runs first so that ActiveControls has the last word.
  for (Control c : DeactiveControls) ui->SetControls(c, false);
  for (Control c : ActiveControls) ui->SetControls(c, true);
}

void HideControls::Reflect(TypeBuilder<HideControls>& t) {
  t.Field("DeactiveControls", &HideControls::DeactiveControls);
  t.Field("ActiveControls", &HideControls::ActiveControls);
  t.Op("HideShowControls", &HideControls::HideShowControls);
}

WORKSITE_COMPONENT(HideControls)

}  // namespace ws
