// The consent screen shown before the rest of the game until the player accepts:
// continue stores "PolicyAgreed" = 1 and goes on to the next scene of the build list;
// from then on the screen passes straight on. Quit ends the run without consent;
// privacy opens the policy page and stays.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ws {

class PelmoPrivacyPolicyController : public Component {
 public:
  // Setting that holds the address of the maker's privacy-policy page.
  static constexpr const char* kLinkSetting = "flow.privacyPolicyUrl";
  static constexpr const char* kAgreedKey = "PolicyAgreed";

  // The policy page's address (the setting, else the maker's page).
  static std::string PrivacyPolicyLink();

  void Start() override;
  void OnClickContinueButton();
  void OnClickQuitButton();
  void OnClickPrivayButton();

  static void Reflect(TypeBuilder<PelmoPrivacyPolicyController>& t);

 private:
  void LoadNextScene();
};

}  // namespace ws
