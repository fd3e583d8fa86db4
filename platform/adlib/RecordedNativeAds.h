// Native ads whose pictures and texts are plain fields and which remember the scene
// objects registered for each part. The sandbox fills them with generated content;
// unit tests fill them by hand and hand them to the fake's loader.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/adlib/AdMobLibrary.h"
#include "platform/core/Object.h"

namespace ws::admob {

// Scene objects registered with one ad, by part: "icon", "adChoicesLogo", "image",
// "headline", "body", "price", "store", "callToAction", "advertiser".
class NativeAdRegistrations {
 public:
  bool Add(std::string part, GameObject* object);
  // The part `object` was registered for, or "" (also once the object is destroyed).
  std::string PartOf(const GameObject* object) const;
  // Live objects registered for `part`, in registration order.
  std::vector<GameObject*> ObjectsOf(std::string_view part) const;

 private:
  std::vector<std::pair<std::string, Ref<GameObject>>> entries_;
};

class RecordedAppInstallAd : public NativeAppInstallAd {
 public:
  TexturePtr adChoicesLogo;
  std::vector<TexturePtr> images;
  TexturePtr icon;
  std::string headline, body, callToAction, price, store;
  NativeAdRegistrations registered;

  TexturePtr GetAdChoicesLogoTexture() const override { return adChoicesLogo; }
  std::vector<TexturePtr> GetImageTextures() const override { return images; }
  TexturePtr GetIconTexture() const override { return icon; }
  std::string GetHeadlineText() const override { return headline; }
  std::string GetBodyText() const override { return body; }
  std::string GetCallToActionText() const override { return callToAction; }
  std::string GetPrice() const override { return price; }
  std::string GetStore() const override { return store; }

  bool RegisterIconImageGameObject(GameObject* o) override { return registered.Add("icon", o); }
  bool RegisterAdChoicesLogoGameObject(GameObject* o) override {
    return registered.Add("adChoicesLogo", o);
  }
  int RegisterImageGameObjects(const std::vector<GameObject*>& objects) override;
  bool RegisterHeadlineTextGameObject(GameObject* o) override {
    return registered.Add("headline", o);
  }
  bool RegisterBodyTextGameObject(GameObject* o) override { return registered.Add("body", o); }
  bool RegisterPriceGameObject(GameObject* o) override { return registered.Add("price", o); }
  bool RegisterStoreGameObject(GameObject* o) override { return registered.Add("store", o); }
  bool RegisterCallToActionGameObject(GameObject* o) override {
    return registered.Add("callToAction", o);
  }
};

class RecordedContentAd : public NativeContentAd {
 public:
  TexturePtr adChoicesLogo;
  std::string advertiser, body, callToAction, headline;
  std::vector<TexturePtr> images;
  TexturePtr logo;
  NativeAdRegistrations registered;

  TexturePtr GetAdChoicesLogoTexture() const override { return adChoicesLogo; }
  std::string GetAdvertiserText() const override { return advertiser; }
  std::string GetBodyText() const override { return body; }
  std::string GetCallToActionText() const override { return callToAction; }
  std::string GetHeadlineText() const override { return headline; }
  std::vector<TexturePtr> GetImageTextures() const override { return images; }
  TexturePtr GetLogoTexture() const override { return logo; }

  int RegisterImageGameObjects(const std::vector<GameObject*>& objects) override;
  bool RegisterCallToActionGameObject(GameObject* o) override {
    return registered.Add("callToAction", o);
  }
  bool RegisterHeadlineTextGameObject(GameObject* o) override {
    return registered.Add("headline", o);
  }
  bool RegisterBodyTextGameObject(GameObject* o) override { return registered.Add("body", o); }
  bool RegisterAdChoicesLogoGameObject(GameObject* o) override {
    return registered.Add("adChoicesLogo", o);
  }
  bool RegisterAdvertiserTextGameObject(GameObject* o) override {
    return registered.Add("advertiser", o);
  }
};

}  // namespace ws::admob
