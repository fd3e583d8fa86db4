// Hand-over records of a loaded native ad: the facade copies an ad's pictures and
// texts into one of these in its per-frame update, and presenters show them.
#pragma once

#include <string>
#include <vector>

#include "platform/adlib/AdMobLibrary.h"

namespace ws {

struct AppInstallThings {
  admob::TexturePtr AdchoicesIcon;
  admob::TexturePtr AppInstallIcon;
  std::vector<admob::TexturePtr> AllTextures;  // the ad's images, in order
  std::string AppInstallHeadLineText;
  std::string AppInstallBodyText;
  std::string AppInstallPrice;
  std::string AppInstallCallToAction;
  std::string AppInstallStore;
};

struct ContentAdThings {
  admob::TexturePtr AdChoicesLogo;
  std::string AdvertiserText;
  std::string BodyText;
  std::string CallToActionText;
  std::string HeadlineText;
  std::vector<admob::TexturePtr> ImageTextures;  // the ad's images, in order
  admob::TexturePtr LogoTexture;                 // stored, not shown
};

}  // namespace ws
