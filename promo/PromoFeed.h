// Reading of the maker's game feeds, shared by CrossPromo, PromoIcon2 and
// PelmoServerAds. Each of those keeps its own fields and its own static pick counter;
// this file holds what they read the same way:
//
//   <games>
//     <count id="3"/>                          entries in rotation (last one wins)
//     <game id="1">                            entries numbered 1, 2, 3 ...
//       <promoText/><thumbURL/><Link/>         promotion flavour
//       <bundleId/><adsEnabled/>               ads-setting flavour
//     </game>
//   </games>
//
// A format problem ends the reading at the failing read: one error line naming the
// class, the feed address and the element is logged, and the caller stops there;
// whatever was taken before keeps its new value.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Download.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

namespace ws::promo {

// Feed paths on the maker's server, as the classes preset them. The icon's path keeps
// its doubled slash: the server files it under that exact address.
inline constexpr std::string_view kPanelFeedPath = "/pelmostudioads/tz_android_interstitial.xml";
inline constexpr std::string_view kIconFeedPath = "//crosspromo/kv_android_icon.xml";
inline constexpr std::string_view kAdsSettingFeedPath = "/pelmostudioads/tz_ios_ads_settings.xml";
// Used when the configuration names no host.
inline constexpr std::string_view kDefaultFeedHost = "http://127.0.0.1:8642";

// The preset feed address of `owner` ("CrossPromo", ...): the setting "promo.feedHost"
// followed by the setting "promo.<owner>.feedPath" (default `defaultPath`). The two are
// joined as written, never normalised, so "//crosspromo/..." stays doubled.
std::string DefaultFeedUrl(std::string_view owner, std::string_view defaultPath);

// One feed being read. `owner` and `url` name the place in error lines.
class FeedReading {
 public:
  FeedReading(std::string_view owner, std::string url);

  // Parses the downloaded body; false (logged) when it is not well-formed XML.
  bool Parse(std::string_view text);
  const XmlDocument& document() const { return doc_; }

  // The `id` attribute of the `position`-th (from 1) `element` as a 16-bit number;
  // nullopt (logged) when it is missing or not such a number.
  std::optional<int16_t> Id(const XmlNode& node, std::string_view element, int position);
  // The inner text of the first child `child` of the `position`-th game; nullopt
  // (logged) when there is none.
  std::optional<std::string> Child(const XmlNode& game, std::string_view child, int position);

  // Logs one error line about this feed.
  void Fail(std::string_view what) const;
  // Logs one warning line about this feed.
  void Warn(std::string_view what) const;

 private:
  std::string owner_;
  std::string url_;
  XmlDocument doc_;
};

// One fetch of a feed by a routine: the download of the address for the running
// platform (Android, iOS, or anything else: desktop, editor, web) starts on
// construction; co_await the fetch, then Read it.
class FeedFetch {
 public:
  FeedFetch(std::string_view owner, const std::string& android, const std::string& ios,
            const std::string& web);
  bool isDone() const { return download_.isDone(); }

  // A failed download logs a warning, `downloadErrorPrefix` + the error. Otherwise the
  // body is parsed and the feed's count taken into countAds (ProcessGamesCount). The
  // reading, or nullptr when any of that failed.
  FeedReading* Read(std::string_view downloadErrorPrefix, int& countAds);

 private:
  Download download_;
  FeedReading reading_;
};

// countAds := the id of each count element in document order (the last one wins); none
// leaves it unchanged. False when an id cannot be read.
bool ProcessGamesCount(FeedReading& feed, const std::vector<XmlNode>& counts, int& countAds);

// The promotion flavour's fields of one class.
struct PromotionFields {
  std::string* promoText;
  std::string* thumbURL;
  std::string* link;
};

inline constexpr size_t kMaxFeedGames = 1000;

enum class PickResult {
  Finished,  // every game looked at; the last picked entry of another game started its picture
  OwnGame,   // the picked entry is the running game (own-game line logged); stopped there
  Failed,    // a format problem (logged); stopped there
};

// The promotion flavour: advance the pick once for the document (wrapping to 1 once it
// reaches countAds), then take every game whose id is the pick. An entry whose link
// contains `ownPackageId` is the running game: `ownGameLine` is logged and the reading
// stops. The fields keep the last picked entry, and `pictureFor` runs once at the end
// for it, so however many entries a feed repeats, one picture download is in flight.
// Only the first kMaxFeedGames game elements are read (one warning says so). Links and
// picture addresses are taken without the white space around them.
PickResult ProcessPromotionGames(FeedReading& feed, const std::vector<XmlNode>& games,
                                 double& pickGame, int countAds, PromotionFields fields,
                                 std::string_view ownPackageId, std::string_view ownGameLine,
                                 const std::function<void()>& pictureFor);

// A fetch chain passes over this game's own entries with a new fetch, but for one full
// rotation (at least one entry) at most: a feed that lists nothing but this game would
// otherwise be fetched without end. Counts `result` into the chain's `ownGameRepeats`
// (a pick of another game starts the count again); true when the chain fetches again.
bool PassOverOwnGame(PickResult result, int& ownGameRepeats, int countAds);

// A store link from a feed is opened only when the engine's opener takes it (plain
// http, https or market link) and it carries no shell metacharacter; anything else is
// logged (naming `owner`) and dropped. Returns whether it was opened.
bool OpenStoreLink(std::string_view owner, const std::string& link);
bool IsSafeStoreLink(std::string_view link);

}  // namespace ws::promo
