/*
 * Turns a feed download into one picked game for the calling class. FeedFetch starts the download
 * for the running platform; once it has been awaited, Read parses the body into its FeedReading
 * and takes the count. The caller then gives that reading to ProcessPromotionGames, which steps
 * the caller's pick counter and fills its fields through pointers. PassOverOwnGame turns the
 * result into a decision to fetch again. Failures travel back as nullptr, false, nullopt or Failed
 * after a log line, and a link is checked when it is opened, not when it is read.
 */
#include "promo/PromoFeed.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/xml/ParseInt16.h"

namespace ws::promo {

std::string DefaultFeedUrl(std::string_view owner, std::string_view defaultPath) {
  const std::string host = Settings::GetString("promo.feedHost", kDefaultFeedHost);
  // The host setting is shared by all owners, while the path has a key for each: owner
  // "PromoIcon2" reads "promo.PromoIcon2.feedPath".
  const std::string key = "promo." + std::string(owner) + ".feedPath";
  return host + Settings::GetString(key, defaultPath);
}

namespace {
const std::string& FeedUrlForPlatform(const std::string& android, const std::string& ios,
                                      const std::string& web) {
  // Other leaves the switch for the return below, so web is also the answer for a value outside
  // the listed cases.
  switch (Application::platform()) {
    case RuntimePlatform::Android:
      return android;
    case RuntimePlatform::IPhonePlayer:
      return ios;
    case RuntimePlatform::Other:
      break;
  }
  return web;
}
}  // namespace

FeedReading::FeedReading(std::string_view owner, std::string url)
    : owner_(owner), url_(std::move(url)) {}

bool FeedReading::Parse(std::string_view text) {
  // Stored before it is checked because the error text is read from it; after a false return,
  // document() gives the failed parse.
  doc_ = XmlDocument::Parse(text);
  if (doc_.ok()) return true;
  Fail("not well-formed XML: " + doc_.error());
  return false;
}

std::optional<int16_t> FeedReading::Id(const XmlNode& node, std::string_view element,
                                       int position) {
  const std::string where = std::string(element) + " element " + std::to_string(position);
  const std::optional<std::string> text = node.attribute("id");
  if (!text) {
    Fail(where + ": no id attribute");
    return std::nullopt;
  }
  const Int16Parse id = ParseInt16(*text);
  if (!id.ok()) {
    Fail(where + ": id " + id.error);
    return std::nullopt;
  }
  return id.value;
}

std::optional<std::string> FeedReading::Child(const XmlNode& game, std::string_view child,
                                              int position) {
  // An element that is present but empty counts as found and yields its text; only absence fails.
  if (const XmlNode c = game.SelectSingleNode(child)) return c.innerText();
  Fail("game element " + std::to_string(position) + ": no " + std::string(child) + " element");
  return std::nullopt;
}

void FeedReading::Fail(std::string_view what) const {
  Log::Error(owner_ + " feed " + url_ + ": " + std::string(what));
}

void FeedReading::Warn(std::string_view what) const {
  Log::Warning(owner_ + " feed " + url_ + ": " + std::string(what));
}

namespace {
std::string Trimmed(std::string text) {
  const char* space = " \t\r\n";
  const size_t first = text.find_first_not_of(space);
  // Text of nothing but white space ends here; going on would call substr with npos, which throws.
  if (first == std::string::npos) return {};
  // For " a b\n" first is 1 and the last kept index is 3, so the length is 3 - 1 + 1 = 3 and the
  // result is "a b".
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}
}  // namespace

// reading_ is built from download_.url(), so download_ has to stay declared before it in the
// class.
FeedFetch::FeedFetch(std::string_view owner, const std::string& android, const std::string& ios,
                     const std::string& web)
    : download_(FeedUrlForPlatform(android, ios, web)), reading_(owner, download_.url()) {}

// The returned pointer leads into this object, so the FeedFetch must outlive its use.
FeedReading* FeedFetch::Read(std::string_view downloadErrorPrefix, int& countAds) {
  if (!download_.error().empty()) {
    Log::Warning(std::string(downloadErrorPrefix) + download_.error());
    return nullptr;
  }
  if (!reading_.Parse(download_.text())) return nullptr;
  // The count is taken before the caller steps the pick, since the step wraps at countAds.
  if (!ProcessGamesCount(reading_, reading_.document().SelectNodes("games/count"), countAds))
    return nullptr;
  return &reading_;
}

bool ProcessGamesCount(FeedReading& feed, const std::vector<XmlNode>& counts, int& countAds) {
  int position = 0;
  for (const XmlNode& count : counts) {
    const std::optional<int16_t> id = feed.Id(count, "count", ++position);
    if (!id) return false;
    // Written as each id is read: with ids 3 and then an unreadable one, countAds is left at 3 and
    // the result is false.
    countAds = *id;
  }
  return true;
}

// With countAds 3 a pick starting at 0 goes 1, 2, 3, 1; with a countAds of 0 it stays at 1. The
// step is kept even when the reading fails afterwards, so the next document tries the next entry.
PickResult ProcessPromotionGames(FeedReading& feed, const std::vector<XmlNode>& games,
                                 double& pickGame, int countAds, PromotionFields fields,
                                 std::string_view ownPackageId, std::string_view ownGameLine,
                                 const std::function<void()>& pictureFor) {
  // One step of the rotation per document, before any entry is looked at.
  if (pickGame < countAds)
    pickGame += 1;
  else
    pickGame = 1;

  if (games.size() > kMaxFeedGames)
    feed.Warn(std::to_string(games.size()) + " game elements; only the first " +
              std::to_string(kMaxFeedGames) + " are read");
  int position = 0;
  bool picked = false;
  for (const XmlNode& game : games) {
    // position still counts the elements already read here, so number 1000 is read and number 1001
    // is not.
    if (size_t(position) == kMaxFeedGames) break;
    const std::optional<int16_t> id = feed.Id(game, "game", ++position);
    // An unreadable id ends the reading even on an entry that is not the pick, and even after a
    // pick was taken; its picture is then not started.
    if (!id) return PickResult::Failed;
    if (*id != pickGame) continue;

    // Read in this order; a missing one leaves the ones before it taken.
    std::optional<std::string> text = feed.Child(game, "promoText", position);
    if (!text) return PickResult::Failed;
    *fields.promoText = std::move(*text);
    std::optional<std::string> thumb = feed.Child(game, "thumbURL", position);
    if (!thumb) return PickResult::Failed;
    *fields.thumbURL = Trimmed(std::move(*thumb));
    std::optional<std::string> link = feed.Child(game, "Link", position);
    if (!link) return PickResult::Failed;
    *fields.link = Trimmed(std::move(*link));

    // Store links carry the package identifier; a longer identifier that contains
    // ours counts as ours too.
    if (fields.link->find(ownPackageId) != std::string::npos) {
      // Returns before pictureFor, so no picture starts, although the fields now hold this game's
      // own entry.
      Log::Info(ownGameLine);
      return PickResult::OwnGame;
    }
    picked = true;
  }
  // Runs after the loop so that it sees the fields of the last match. When no id matches, the
  // result is still Finished, with the fields untouched.
  if (picked) pictureFor();
  return PickResult::Finished;
}

bool PassOverOwnGame(PickResult result, int& ownGameRepeats, int countAds) {
  if (result == PickResult::Finished) ownGameRepeats = 0;
  if (result != PickResult::OwnGame) return false;
  // With countAds 3, own-game results in a row give true, true, false: three fetches in all. The
  // lower bound of 1 makes a count of 0 stop after the first.
  return ++ownGameRepeats < std::max(countAds, 1);
}

namespace {
// Printable ASCII with anything outside it shown as '?', so a hostile link cannot
// break the log line it is quoted in.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(std::min<size_t>(text.size(), 200));
  for (char c : text.substr(0, 200)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (text.size() > 200) out += "...";
  return out;
}
}  // namespace

bool IsSafeStoreLink(std::string_view link) {
  if (!Application::IsOpenableUrl(link)) return false;
  // Characters a shell would act on and a store address never needs. '&' and '?' stay:
  // query strings use them.
  constexpr std::string_view kShell = "`$;|<>\\\"'{}";
  // One listed character anywhere refuses the whole link; nothing is stripped or escaped.
  return link.find_first_of(kShell) == std::string_view::npos;
}

bool OpenStoreLink(std::string_view owner, const std::string& link) {
  if (!IsSafeStoreLink(link)) {
    Log::Warning(std::string(owner) +
                 ": store link not opened (only plain http, https and "
                 "market links are): \"" +
                 Printable(link) + "\"");
    return false;
  }
  // Past the check the answer is the opener's own, so false does not always come with the warning
  // above.
  return Application::OpenURL(link);
}

}  // namespace ws::promo
