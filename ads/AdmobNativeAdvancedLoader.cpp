/*
 * Moves one native ad from the facade into a prepared layout of scene objects. Update polls the
 * facade's two ready flags, and the matching Show function claims the ad, fills pictures and
 * texts, registers the objects and activates the layout's root last. Pictures come from the
 * facade's storage for both formats; app-install texts are read from the ad object, content texts
 * from the storage. Widgets left unassigned are tolerated: the setters skip them and their
 * registration receives null.
 */
#include "ads/AdmobNativeAdvancedLoader.h"

#include "ads/PelmoSdk.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TextForms.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace ws {

namespace {
// The limits count code points and leave out the added dots: a headline of 30 characters ends up
// as 25 plus "...", 28 in all.
constexpr size_t kHeadlineLength = 25;
constexpr size_t kBodyLength = 90;
constexpr size_t kAdvertiserLength = 15;

std::string SinceStartUp() { return FormatDouble(Time::unscaledTime()); }

// gameObject() needs a live component, so an unassigned widget is turned into null here before it
// reaches a Register call.
GameObject* ObjectOf(const Component* c) { return c ? &c->gameObject() : nullptr; }

void SetText(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

void SetTexture(const Ref<RawImage>& image, admob::TexturePtr texture) {
  if (image) image->texture = std::move(texture);
}

// Pairs the slots with the ad's images in order; slots beyond the images stay as they
// are and are not registered. Returns the slots that got a picture.
std::vector<GameObject*> FillImages(const std::vector<Ref<GameObject>>& slots,
                                    const std::vector<admob::TexturePtr>& textures,
                                    const char* logPrefix) {
  std::vector<GameObject*> filled;
  for (size_t i = 0; i < slots.size() && i < textures.size(); ++i) {
    GameObject* slot = slots[i].get();
    const admob::TexturePtr& texture = textures[i];
    // A gap on either side skips that pair without shifting the rest: with textures A, null, C,
    // slot 0 gets A, slot 1 keeps its old picture and slot 2 gets C.
    if (!slot || !texture) continue;
    Image* image = slot->GetComponent<Image>();
    // The old sprite's size is used only for the log line; with no Image or no sprite it is logged
    // from an empty Rect.
    const Rect current = image && image->sprite ? image->sprite->rect : Rect{};
    Log::Info(std::string(logPrefix) + FormatInt(int64_t(i)) +
              "] Width: " + FormatFloat(current.width) + " Height: " + FormatFloat(current.height) +
              "  = getImage Width: " + FormatInt(texture->width()) +
              "  height: " + FormatInt(texture->height()));
    if (image) {
      // The rectangle spans the whole texture, so the picture is not cropped, and preserveAspect
      // keeps its proportions in a slot of another shape.
      image->sprite = Sprite::Create(
          texture, Rect{0, 0, float(texture->width()), float(texture->height())}, {0.5f, 0.5f});
      image->preserveAspect = true;
    }
    filled.push_back(slot);
  }
  return filled;
}
}  // namespace

// Cuts only where a code point starts, so a multi-byte character is never split. For "héllo" and n
// = 2, "é" takes bytes 1 and 2, the third code point starts at byte 3, and the result is the first
// three bytes, "hé", plus "...".
std::string AdmobNativeAdvancedLoader::Shorten(std::string_view text, size_t n) {
  size_t points = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A code point starts at every byte that is not a UTF-8 continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Reached only when one more code point begins after the first n, so a text of exactly n
    // characters is returned whole, without dots.
    if (points == n) return std::string(text.substr(0, i)) + "...";
    ++points;
  }
  return std::string(text);
}

void AdmobNativeAdvancedLoader::Start() {
  if (ContentParentGameObject) ContentParentGameObject->SetActive(false);
  if (AppInstallParentGameObject) AppInstallParentGameObject->SetActive(false);
}

void AdmobNativeAdvancedLoader::Update() {
  PelmoSdk* sdk = PelmoSdk::Instance.registered();
  if (!sdk) return;
  if (sdk->NativeAppInstallAdReady && !ShowStatus) ShowAppInstallAd();
  // ShowStatus is read again because the line above may just have set it; a content ad that is
  // ready in the same frame then stays in the facade for another presenter.
  if (sdk->NativeContentAdReady && !ShowStatus) ShowContentAd();
}

void AdmobNativeAdvancedLoader::OnDisable() {
  // The request is made whether or not this presenter has taken an ad. A facade that is not
  // registered, for instance when it is already gone, is skipped.
  if (PelmoSdk* sdk = PelmoSdk::Instance.registered()) sdk->RequestNativeAdvancedDelayed();
}

// Must be called only while the facade is registered, since the pointer is dereferenced unchecked;
// Update tests it first.
void AdmobNativeAdvancedLoader::ShowAppInstallAd() {
  PelmoSdk& sdk = *PelmoSdk::Instance.registered();
  // The ad is claimed before any other work, so it counts as taken even if the function returns
  // early below.
  sdk.NativeAppInstallAdReady = false;
  ShowStatus = true;
  // The presenter's own shared pointer keeps the ad alive when the facade later moves on to
  // another one.
  appInstallAd = sdk.nativeappinstalltemp;
  const AppInstallThings& stored = sdk.appInstallAdStorage;

  SetTexture(AppInstallIcon, stored.AppInstallIcon);
  SetTexture(AppInstallAdchoicesLogo, stored.AdchoicesIcon);
  Log::Info("Before" + SinceStartUp());
  const std::vector<admob::TexturePtr>& images = stored.AllTextures;
  Log::Info("After" + SinceStartUp());
  std::vector<GameObject*> slots = FillImages(appInstallImages, images, "AppInstall Image [");

  // Without the ad object there are no texts to read and nothing to register, so the layout stays
  // hidden. ShowStatus remains set, so this presenter does not try again.
  if (!appInstallAd) return;
  admob::NativeAppInstallAd& ad = *appInstallAd;
  ad.RegisterIconImageGameObject(ObjectOf(AppInstallIcon.get()));
  Log::Info("registering appinstall");
  ad.RegisterAdChoicesLogoGameObject(ObjectOf(AppInstallAdchoicesLogo.get()));
  ad.RegisterImageGameObjects(slots);

  // Only headline and body are cut; price, store and call to action are shown in full.
  SetText(AppInstallHeadLineText, Shorten(ad.GetHeadlineText(), kHeadlineLength));
  SetText(AppInstallBodyText, Shorten(ad.GetBodyText(), kBodyLength));
  SetText(AppInstallPrice, ad.GetPrice());
  SetText(AppInstallStore, ad.GetStore());
  SetText(AppInstallCallToAction, ad.GetCallToActionText());

  ad.RegisterHeadlineTextGameObject(ObjectOf(AppInstallHeadLineText.get()));
  ad.RegisterBodyTextGameObject(ObjectOf(AppInstallBodyText.get()));
  ad.RegisterPriceGameObject(ObjectOf(AppInstallPrice.get()));
  ad.RegisterStoreGameObject(ObjectOf(AppInstallStore.get()));
  ad.RegisterCallToActionGameObject(ObjectOf(AppInstallCallToAction.get()));
  Log::Info("Registered appinstall");
  // Activated last, so the player never sees a half-filled layout.
  if (AppInstallParentGameObject) AppInstallParentGameObject->SetActive(true);
}

void AdmobNativeAdvancedLoader::ShowContentAd() {
  PelmoSdk& sdk = *PelmoSdk::Instance.registered();
  sdk.NativeContentAdReady = false;
  ShowStatus = true;
  contentAd = sdk.nativecontentadtemp;
  const ContentAdThings& stored = sdk.contentAdStorage;

  Log::Info("Before" + SinceStartUp());
  const std::vector<admob::TexturePtr>& images = stored.ImageTextures;
  Log::Info("After" + SinceStartUp());
  Log::Info(FormatInt(int64_t(images.size())));

  SetTexture(ContentAdAdchoicesLogo, stored.AdChoicesLogo);
  // The texts come from the facade's storage, so they can be filled in even when contentAd is
  // null.
  SetText(ContentAdCalltoActionText, stored.CallToActionText);
  SetText(ContentAdBodyText, Shorten(stored.BodyText, kBodyLength));
  SetText(ContentAdHeadingText, Shorten(stored.HeadlineText, kHeadlineLength));
  SetText(ContentAdAdvertiserText, Shorten(stored.AdvertiserText, kAdvertiserLength));
  Log::Info("downloading content ad");
  Log::Info("downloaded main image");
  std::vector<GameObject*> slots = FillImages(contentAdImages, images, "ContentAd Image [");

  Log::Info("registering content ad");
  // A null ad skips only the registration; the layout is still activated below with the stored
  // pictures and texts.
  if (contentAd) {
    admob::NativeContentAd& ad = *contentAd;
    ad.RegisterImageGameObjects(slots);
    ad.RegisterCallToActionGameObject(ObjectOf(ContentAdCalltoActionText.get()));
    ad.RegisterHeadlineTextGameObject(ObjectOf(ContentAdHeadingText.get()));
    ad.RegisterBodyTextGameObject(ObjectOf(ContentAdBodyText.get()));
    ad.RegisterAdChoicesLogoGameObject(ObjectOf(ContentAdAdchoicesLogo.get()));
    ad.RegisterAdvertiserTextGameObject(ObjectOf(ContentAdAdvertiserText.get()));
  }
  Log::Info("Registered content ad");
  if (ContentParentGameObject) ContentParentGameObject->SetActive(true);
}

void AdmobNativeAdvancedLoader::Reflect(TypeBuilder<AdmobNativeAdvancedLoader>& t) {
  using L = AdmobNativeAdvancedLoader;
  t.Field("AppInstallParentGameObject", &L::AppInstallParentGameObject);
  t.Field("AppInstallAdchoicesLogo", &L::AppInstallAdchoicesLogo);
  t.Field("appInstallImages", &L::appInstallImages);
  t.Field("AppInstallIcon", &L::AppInstallIcon);
  t.Field("AppInstallHeadLineText", &L::AppInstallHeadLineText);
  t.Field("AppInstallBodyText", &L::AppInstallBodyText);
  t.Field("AppInstallPrice", &L::AppInstallPrice);
  t.Field("AppInstallCallToAction", &L::AppInstallCallToAction);
  t.Field("AppInstallStore", &L::AppInstallStore);
  t.Field("ContentParentGameObject", &L::ContentParentGameObject);
  t.Field("ContentAdAdchoicesLogo", &L::ContentAdAdchoicesLogo);
  t.Field("contentAdImages", &L::contentAdImages);
  t.Field("ContentAdHeadingText", &L::ContentAdHeadingText);
  t.Field("ContentAdAdvertiserText", &L::ContentAdAdvertiserText);
  t.Field("ContentAdBodyText", &L::ContentAdBodyText);
  t.Field("ContentAdCalltoActionText", &L::ContentAdCalltoActionText);
  // Visible through reflection but neither writable nor saved, since it is run state. The two ad
  // pointers are not registered at all.
  t.Field("ShowStatus", &L::ShowStatus, kReadOnly | kNotSerialized);
}

WORKSITE_COMPONENT(AdmobNativeAdvancedLoader)

}  // namespace ws
