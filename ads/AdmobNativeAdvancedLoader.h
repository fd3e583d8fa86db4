// A native-ad presenter in a panel of the game's interface. The first time it sees a
// ready ad in the facade (app-install first, then content) it takes it, fills its
// layout (pictures, texts cut to length), registers the layout's objects with the ad
// so taps count as clicks, and shows the layout. At most one ad per presenter, ever
// (ShowStatus); two presenters never take the same ad, because taking clears the
// facade's ready flag. Disabling a presenter asks the facade for a fresh ad 2 s of
// game time later, for the next presenter.
//
// Engine callbacks: Start (hides both layouts), Update (takes an ad), OnDisable.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adlib/AdMobLibrary.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ws {

class RawImage;
class Text;

class AdmobNativeAdvancedLoader : public Component {
 public:
  // ---- App-install layout ----
  Ref<GameObject> AppInstallParentGameObject;  // root of the layout
  Ref<RawImage> AppInstallAdchoicesLogo;
  std::vector<Ref<GameObject>> appInstallImages;  // image slots (each with an Image), in order
  Ref<RawImage> AppInstallIcon;
  Ref<Text> AppInstallHeadLineText;  // cut to 25 characters
  Ref<Text> AppInstallBodyText;      // cut to 90 characters
  Ref<Text> AppInstallPrice;
  Ref<Text> AppInstallCallToAction;
  Ref<Text> AppInstallStore;
  // ---- Content layout ----
  Ref<GameObject> ContentParentGameObject;  // root of the layout
  Ref<RawImage> ContentAdAdchoicesLogo;
  std::vector<Ref<GameObject>> contentAdImages;  // image slots (each with an Image), in order
  Ref<Text> ContentAdHeadingText;                // cut to 25 characters
  Ref<Text> ContentAdAdvertiserText;             // cut to 15 characters
  Ref<Text> ContentAdBodyText;                   // cut to 90 characters
  Ref<Text> ContentAdCalltoActionText;
  // ---- State ----
  std::shared_ptr<admob::NativeAppInstallAd> appInstallAd;  // the ad being shown
  std::shared_ptr<admob::NativeContentAd> contentAd;        // the ad being shown
  bool ShowStatus = false;  // this presenter has taken an ad; never cleared

  // A text longer than `n` characters (code points) becomes its first n and "...".
  static std::string Shorten(std::string_view text, size_t n);

  static void Reflect(TypeBuilder<AdmobNativeAdvancedLoader>& t);

 private:
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void ShowAppInstallAd();
  void ShowContentAd();
};

}  // namespace ws
