/*
 * Turns test-scene button presses into calls on the ad facade and keeps a click counter. Start
 * reports one screen and an age and gender; after that Update polls the back key and refreshes the
 * money text, while each button operation runs on its own. The click button plays sequence 0 and
 * the reward button sequence 1, so what they show depends on the order of the facade's sequence
 * list; an index outside that list does nothing. Scene references are tested before use, so an
 * unbound one is simply skipped.
 */
#include "ads/Sample.h"

#include "ads/PelmoSdk.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TextForms.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace ws {

namespace {
constexpr int kMale = 0;
constexpr int kSampleAge = 28;
}  // namespace

void Sample::Start() {
  if (!PelmoSdk::Instance) return;
  PelmoSdk::Instance->LogScreen("Main Menu");
  PelmoSdk::Instance->SetGenderAge(kMale, kSampleAge);
}

void Sample::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) {
    Log::Info("Reloading Level");
    // Reloads by the active scene's own name, so the key works in whichever scene holds this
    // component; with no active scene nothing is loaded.
    if (Scene* scene = SceneManager::GetActiveScene()) SceneManager::LoadScene(scene->name);
  }
  if (txtRewarded) txtRewarded->text = FormatInt(money);
}

// The text uses the count before the increment and the screen event the count after it: the first
// click shows " Button Clicked 0" and logs "Level : 1". The counter and the panel change even when
// there is no facade or no ad was shown.
void Sample::ButtonClick() {
  if (PelmoSdk::Instance) PelmoSdk::Instance->ShowSequence(0);
  if (text) text->text = " Button Clicked " + FormatInt(count);
  ++count;
  if (pnDone) pnDone->SetActive(true);
  if (PelmoSdk::Instance) PelmoSdk::Instance->LogScreen("Level : " + FormatInt(count));
}

void Sample::resetDone() {
  if (pnDone) pnDone->SetActive(false);
}

void Sample::btnReward() {
  Log::Info("rewarded video");
  if (PelmoSdk::Instance) PelmoSdk::Instance->ShowSequence(1);
}

void Sample::btnShowNative() {
  if (PelmoSdk::Instance) PelmoSdk::Instance->ShowBanner();
}

void Sample::btnHideNative() {
  // The hide call is made only while a banner view exists.
  if (PelmoSdk::Instance && PelmoSdk::Instance->adMob->bannerView)
    PelmoSdk::Instance->adMob->HideAdmobBanner();
}

void Sample::MobvistaInterstitailRequest() {
  if (PelmoSdk::Instance) PelmoSdk::Instance->RequestMobVistaInterstitial();
}

void Sample::MobvistaRewardedRequest() {
  if (PelmoSdk::Instance) PelmoSdk::Instance->RequestMobVistaRewarded();
}

void Sample::btnOpenStore() { Log::Info("Level Up"); }

void Sample::btnReloadScene() { SceneManager::LoadScene(0); }

void Sample::btnLoadNextScene() { SceneManager::LoadScene(1); }

void Sample::repeating() {}

void Sample::Reflect(TypeBuilder<Sample>& t) {
  t.Field("text", &Sample::text);
  t.Field("txtRewarded", &Sample::txtRewarded);
  t.Field("count", &Sample::count);
  t.Field("pnDone", &Sample::pnDone);
  t.Field("money", &Sample::money);
  t.Field("canvasInAppStore", &Sample::canvasInAppStore);
  t.Op("ButtonClick", &Sample::ButtonClick);
  t.Op("resetDone", &Sample::resetDone);
  t.Op("btnReward", &Sample::btnReward);
  t.Op("btnShowNative", &Sample::btnShowNative);
  t.Op("btnHideNative", &Sample::btnHideNative);
  t.Op("MobvistaInterstitailRequest", &Sample::MobvistaInterstitailRequest);
  t.Op("MobvistaRewardedRequest", &Sample::MobvistaRewardedRequest);
  t.Op("btnOpenStore", &Sample::btnOpenStore);
  t.Op("btnReloadScene", &Sample::btnReloadScene);
  t.Op("btnLoadNextScene", &Sample::btnLoadNextScene);
  t.Op("repeating", &Sample::repeating);
}

WORKSITE_COMPONENT(Sample)

}  // namespace ws
