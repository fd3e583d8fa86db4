/*
 * Gates the game on a stored consent flag: Start reads it and either leaves the screen up for its
 * buttons or hides the object and loads the next scene, while the continue button writes the flag
 * and takes the same way out.
 */
#include "game/flow/PelmoPrivacyPolicyController.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"

namespace ws {

std::string PelmoPrivacyPolicyController::PrivacyPolicyLink() {
  return Settings::GetString(kLinkSetting, "https://www.pelmo.example/privacy-policy.htm");
}

void PelmoPrivacyPolicyController::LoadNextScene() {
  // The object's own scene is asked first, because the active scene can be another one when
  // several are loaded. From build index 0 this loads 1; with no scene at all, -1 + 1 loads index
  // 0.
  Scene* own = gameObject().scene();
  if (!own) own = SceneManager::GetActiveScene();
  SceneManager::LoadScene((own ? own->buildIndex : -1) + 1, LoadSceneMode::Single);
}

void PelmoPrivacyPolicyController::Start() {
  // Any value other than exactly 1 leaves the screen up.
  if (Preferences::GetInt(kAgreedKey) != 1) return;  // wait for a button
  gameObject().SetActive(false);
  LoadNextScene();
}

void PelmoPrivacyPolicyController::OnClickContinueButton() {
  Preferences::SetInt(kAgreedKey, 1);
  gameObject().SetActive(false);
  // Last: outside a frame the load replaces this scene (and this component) at once.
  LoadNextScene();
}

void PelmoPrivacyPolicyController::OnClickQuitButton() { Application::Quit(); }

void PelmoPrivacyPolicyController::OnClickPrivayButton() {
  Application::OpenURL(PrivacyPolicyLink());
}

void PelmoPrivacyPolicyController::Reflect(TypeBuilder<PelmoPrivacyPolicyController>& t) {
  t.Property(
      "PrivacyPolicyLink", [](const PelmoPrivacyPolicyController&) { return PrivacyPolicyLink(); },
      nullptr, kNotSerialized);
  t.Op("OnClickContinueButton", &PelmoPrivacyPolicyController::OnClickContinueButton);
  t.Op("OnClickQuitButton", &PelmoPrivacyPolicyController::OnClickQuitButton);
  t.Op("OnClickPrivayButton", &PelmoPrivacyPolicyController::OnClickPrivayButton);
}

WORKSITE_COMPONENT(PelmoPrivacyPolicyController)

}  // namespace ws
