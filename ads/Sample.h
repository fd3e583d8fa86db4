// Test-scene driver of the ad facade: buttons bound in the scene play sequences, show
// and hide the banner, request MobVista ads, send analytics events and reload scenes.
// Every facade call goes through PelmoSdk::Instance and is skipped without a facade.
// Every frame: Escape (the back key) reloads the current scene; txtRewarded shows
// `money`.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ws {

class Text;

class Sample : public Component {
 public:
  Ref<Text> text;                    // shows " Button Clicked " + count
  Ref<Text> txtRewarded;             // shows money
  int count = 0;                     // button clicks so far
  Ref<GameObject> pnDone;            // "done" panel, shown on a click
  int money = 0;                     // nothing changes it
  Ref<GameObject> canvasInAppStore;  // not used

  void ButtonClick();
  void resetDone();
  void btnReward();
  void btnShowNative();
  void btnHideNative();
  void MobvistaInterstitailRequest();
  void MobvistaRewardedRequest();
  void btnOpenStore();
  void btnReloadScene();    // build index 0
  void btnLoadNextScene();  // build index 1
  void repeating();

  static void Reflect(TypeBuilder<Sample>& t);

 private:
  void Start() override;
  void Update() override;
};

}  // namespace ws
