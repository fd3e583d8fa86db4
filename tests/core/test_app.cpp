/*
 * Exercises the static core services: link opening, quitting, the data folder, settings flattened
 * from JSON files, the clock and the random generator. Because these services keep their state
 * between calls, the fixture resets them around each test and gives it a scratch folder of its
 * own. Settings tests write files there and load the folder again before reading values back. What
 * a service reports is checked through the log history, by counting entries of a level or looking
 * for a piece of text. Many tests walk a table of rows, clearing whatever the previous row left
 * behind, with the row named in failures.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// Counts entries, not occurrences: an entry containing the text twice adds one. The history
// accumulates, so a test that expects an exact count has to start from a cleared log.
int CountLogged(LogLevel level, const std::string& part) {
  int n = 0;
  for (const LogEntry& e : Log::History()) {
    if (e.level == level && e.text.find(part) != std::string::npos) ++n;
  }
  return n;
}

// Ignores the level, so a false result means that no entry in the history contains the text. That
// makes it the right helper for checking that something was not logged.
bool LogMentions(const std::string& part) {
  for (const LogEntry& e : Log::History()) {
    if (e.text.find(part) != std::string::npos) return true;
  }
  return false;
}

// Sets an environment variable for one scope, restoring the old value after.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope, which is how a table row says "not set". The
  // old value is copied into a string because setenv may invalidate the pointer getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty optional means the variable did not exist, so it is removed again. A variable that
  // existed with empty text holds an empty string instead and is set back to that.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Not copied, so the name must outlive this object; the callers pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

// A scratch folder, an empty configuration and a quiet log for every test.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "ws-app-XXXXXX";
    // mkdtemp creates the folder and overwrites the six X characters in place. It therefore needs
    // a writable string, and pattern holds the real path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directory(folder_ / "config");
    Settings::Reset();
    // Loading an empty folder leaves a test with no file values except those it writes itself.
    Settings::LoadFolder((folder_ / "config").string());
    Application::Reset();
    Clock::ClearFixed();
    Log::SetEchoToStderr(false);
    // Cleared after the resets and the load, so that nothing they log counts in tests that expect
    // an exact number of entries.
    Log::ClearHistory();
  }
  void TearDown() override {
    Settings::Reset();
    Application::Reset();
    Clock::ClearFixed();
    // Tests here reseed the generator or draw thousands of numbers; going back to the default seed
    // keeps later tests independent of that.
    Random::InitState(Random::kDefaultSeed);
    Log::SetEchoToStderr(true);
    fs::remove_all(folder_);
  }
  // The name may include a subfolder, as in store/google.json, and a file stream does not create
  // folders, so the parent is made first. An existing file is overwritten. The temporary stream
  // closes at the end of its statement, so the text is on disk before the next LoadFolder, which
  // is what makes it take effect.
  void WriteConfig(const std::string& name, const std::string& text) {
    fs::create_directories((folder_ / "config" / name).parent_path());
    std::ofstream(folder_ / "config" / name) << text;
  }
  fs::path folder_;
};

TEST_F(AppTest, OnlyWebAndStoreLinksAreOpened) {
  struct Row {
    // A std::string rather than a char pointer because one row contains a NUL: 20 characters, the
    // NUL and an x make 22. A char pointer would end at the NUL and turn the row into an ordinary
    // link.
    std::string url;
    bool opened;
  };
  const Row rows[] = {
      {"http://example.com/privacy", true},
      {"https://play.example.com/store/apps/details?id=com.worksite.game", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"market://details?id=com.worksite.game", true},
      {"Market://search?q=pub:Worksite", true},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;end", false},
      {"https://", false},
      {"market:details?id=x", false},
      {"example.com", false},
      {"", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"https://example.com/\t", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/$(reboot)\x7f", false},
      {"https://exämple.com", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.url);
    // Each row starts with no opened links and no log entries, so the checks below can demand
    // exactly one of either.
    Application::Reset();
    Log::ClearHistory();
    EXPECT_EQ(Application::OpenURL(r.url), r.opened);
    if (r.opened) {
      EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{r.url});
      EXPECT_EQ(CountLogged(LogLevel::Info, "Open URL: " + r.url), 1);
    } else {
      EXPECT_TRUE(Application::openedUrls().empty());
      EXPECT_EQ(CountLogged(LogLevel::Warning, "Open URL refused"), 1);
      EXPECT_EQ(Log::History().size(), 1u);
      // The refused link is shown escaped, never with raw control characters.
      for (char c : Log::History()[0].text) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
    }
  }
}

// With an opener installed, an accepted link goes to it and no "Open URL: " line is logged;
// without one, the link is logged instead. Both ways add to openedUrls(), while the ftp link
// reaches neither the opener nor that list.
TEST_F(AppTest, InstalledOpenerReceivesAcceptedLinksOnly) {
  std::vector<std::string> opened;
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  Application::OpenURL("https://example.com");
  Application::OpenURL("ftp://example.com");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com"});
  EXPECT_FALSE(LogMentions("Open URL: "));
  // The opener holds a reference to the local vector, so it is removed before the vector goes
  // away. The next link must then leave the vector's size at 1.
  Application::SetUrlOpener(nullptr);
  Application::OpenURL("market://details?id=x");
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(CountLogged(LogLevel::Info, "Open URL: market://details?id=x"), 1);
  EXPECT_EQ(Application::openedUrls(),
            (std::vector<std::string>{"https://example.com", "market://details?id=x"}));
}

TEST_F(AppTest, LinkTheOpenerRefusesIsNotRecordedAsOpened) {
  // An opener like a browser page's: web links open, a store link cannot.
  std::vector<std::string> offered;
  Application::SetUrlOpener([&](const std::string& url) {
    offered.push_back(url);
    // Searching backwards from position 0 can only match at the start, so this is a "begins with"
    // test.
    return url.rfind("https://", 0) == 0;
  });
  EXPECT_TRUE(Application::OpenURL("https://example.com/a"));
  EXPECT_FALSE(Application::OpenURL("market://details?id=x"));
  EXPECT_TRUE(Application::OpenURL("https://example.com/b"));
  EXPECT_EQ(offered, (std::vector<std::string>{"https://example.com/a", "market://details?id=x",
                                               "https://example.com/b"}));
  // All three links were offered, but only the two for which the opener returned true are
  // recorded. Its answer is also what OpenURL returns.
  EXPECT_EQ(Application::openedUrls(),
            (std::vector<std::string>{"https://example.com/a", "https://example.com/b"}));
  Application::SetUrlOpener(nullptr);
}

TEST_F(AppTest, QuitAsksTheEngineToStop) {
  // The fixture does not reset the engine, so this test does it itself: before, so that an earlier
  // request cannot make it pass, and after, so that this request does not stay behind.
  Engine::Reset();
  ASSERT_FALSE(Engine::Get().quitRequested());
  Application::Quit();
  EXPECT_TRUE(Engine::Get().quitRequested());
  Engine::Reset();
}

TEST_F(AppTest, DataFolderFromOptionOrEnvironment) {
  const std::string xdg = (folder_ / "xdg").string();
  const std::string home = (folder_ / "home").string();
  const std::string option = (folder_ / "option" / "deep").string();
  struct Row {
    const char* name;
    std::optional<std::string> xdg, home, option;
    std::string expected;
  };
  // An absolute XDG_DATA_HOME comes before HOME, and a relative one is skipped. The option beats
  // both and is used as given, without "/worksite" added and with its trailing slash dropped.
  const Row rows[] = {
      {"xdg", xdg, home, std::nullopt, xdg + "/worksite"},
      {"home", std::nullopt, home, std::nullopt, home + "/.local/share/worksite"},
      {"relative xdg ignored", "relative/dir", home, std::nullopt, home + "/.local/share/worksite"},
      {"option wins", xdg, home, option + "/", option},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The guards live for one row, so the real environment is back before the next row starts.
    ScopedEnv xdgEnv("XDG_DATA_HOME", r.xdg ? r.xdg->c_str() : nullptr);
    ScopedEnv homeEnv("HOME", r.home ? r.home->c_str() : nullptr);
    Application::SetDataFolder(r.option.value_or(""));
    EXPECT_EQ(Application::dataFolder(), r.expected);
    // None of these folders exists beforehand, so the call has to create them, including both
    // levels of option/deep.
    EXPECT_TRUE(fs::is_directory(r.expected));
  }
}

// The identifier has three layers, checked from weakest to strongest: the built-in value, then the
// configuration file, then the value set from code.
TEST_F(AppTest, ApplicationFacts) {
  EXPECT_EQ(Application::bundleIdentifier(), "com.worksite.game");
  WriteConfig("application.json", R"({"application": {"bundleIdentifier": "com.example.cfg"}})");
  Settings::LoadFolder((folder_ / "config").string());
  EXPECT_EQ(Application::bundleIdentifier(), "com.example.cfg");
  Application::SetBundleIdentifier("com.example.option");
  EXPECT_EQ(Application::bundleIdentifier(), "com.example.option");

  struct Row {
    const char* name;
    std::optional<RuntimePlatform> platform;
  };
  const Row rows[] = {{"android", RuntimePlatform::Android},
                      {"IOS", RuntimePlatform::IPhonePlayer},
                      {"other", RuntimePlatform::Other},
                      {"windows", std::nullopt},
                      {"", std::nullopt}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Application::ParsePlatform(r.name), r.platform);
  }
  // The rows above parsed Android and iOS names, yet the current platform is still Other: parsing
  // only returns a value and does not select it.
  EXPECT_EQ(Application::platform(), RuntimePlatform::Other);
  EXPECT_FALSE(Application::isDevelopmentBuild());
  EXPECT_EQ(Application::sleepTimeout(), Application::SystemSetting);
  Application::SetSleepTimeout(Application::NeverSleep);
  EXPECT_EQ(Application::sleepTimeout(), -1);
}

// Nested objects become dotted keys, so x inside deep inside nested inside ads reads as
// ads.nested.deep.x. An array stays one value, as compact JSON text. An object has no value of its
// own, and file names are not part of a key. Files in subfolders load too, and two files may add
// to the same object.
TEST_F(AppTest, SettingsFlattenEveryConfigFile) {
  WriteConfig("ads.json", R"({"ads": {"JsonAddress": "http://h/seq.json", "slots": 3,
                              "rate": 0.5, "enabled": true, "units": ["a", "b"],
                              "nested": {"deep": {"x": -2}}, "none": null}})");
  WriteConfig("store/google.json", R"({"store": "google", "ads": {"extra": "1"}})");
  EXPECT_TRUE(Settings::LoadFolder((folder_ / "config").string()));
  struct Row {
    const char* key;
    std::optional<std::string> text;
  };
  const Row rows[] = {
      {"ads.JsonAddress", "http://h/seq.json"},
      {"ads.slots", "3"},
      {"ads.rate", "0.5"},
      {"ads.enabled", "true"},
      {"ads.units", R"(["a","b"])"},
      {"ads.nested.deep.x", "-2"},
      {"ads.none", ""},
      {"ads.extra", "1"},
      {"store", "google"},
      {"ads", std::nullopt},
      {"ads.json.ads.slots", std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    // ads.none shows why both checks are needed: a JSON null makes a key that exists with empty
    // text, whereas an absent key gives the default.
    EXPECT_EQ(Settings::Has(r.key), r.text.has_value());
    EXPECT_EQ(Settings::GetString(r.key, "<default>"), r.text.value_or("<default>"));
  }
  EXPECT_EQ(Settings::GetInt("ads.slots"), 3);
  EXPECT_FLOAT_EQ(Settings::GetFloat("ads.rate"), 0.5f);
  EXPECT_TRUE(Settings::GetBool("ads.enabled"));
  EXPECT_EQ(Settings::GetInt("ads.nested.deep.x"), -2);
  EXPECT_TRUE(Log::History().empty());
}

TEST_F(AppTest, SetOverridesFilesIncludingOnesLoadedLater) {
  WriteConfig("a.json", R"({"ads": {"slots": 3}, "feed": "http://one"})");
  Settings::LoadFolder((folder_ / "config").string());
  Settings::Set("ads.slots", "5");
  Settings::Set("brand.new", "yes");
  EXPECT_EQ(Settings::GetString("feed"), "http://one");
  // Reloading replaces the file values (a key dropped from the file is gone) and
  // keeps the overrides.
  WriteConfig("a.json", R"({"ads": {"slots": 4}})");
  Settings::LoadFolder((folder_ / "config").string());
  // The file now says 4, but the override of 5 still wins, and brand.new survives although no file
  // ever had it.
  EXPECT_EQ(Settings::GetInt("ads.slots"), 5);
  EXPECT_EQ(Settings::GetString("brand.new"), "yes");
  EXPECT_FALSE(Settings::Has("feed"));
  EXPECT_TRUE(Log::History().empty());
}

// Broken JSON and valid JSON whose top level is not an object are both rejected. LoadFolder then
// returns false but keeps the values of the good file.
TEST_F(AppTest, BadConfigFileIsNamedOnceAndTheOthersStillLoad) {
  WriteConfig("good.json", R"({"feed": "http://one"})");
  WriteConfig("broken.json", R"({"feed": )");
  WriteConfig("list.json", R"([1, 2])");
  WriteConfig("notes.txt", "not json, not loaded");
  EXPECT_FALSE(Settings::LoadFolder((folder_ / "config").string()));
  EXPECT_EQ(Settings::GetString("feed"), "http://one");
  EXPECT_EQ(CountLogged(LogLevel::Error, "broken.json"), 1);
  EXPECT_EQ(CountLogged(LogLevel::Error, "list.json"), 1);
  // Exactly two entries also shows that notes.txt was passed over without a complaint.
  EXPECT_EQ(Log::History().size(), 2u);
}

TEST_F(AppTest, SameKeyInTwoFilesLaterFileWinsWithAWarning) {
  WriteConfig("a.json", R"({"ads": {"slots": 1}})");
  WriteConfig("b.json", R"({"ads": {"slots": 2}})");
  Settings::LoadFolder((folder_ / "config").string());
  // Both files set the key; b.json counts as the later one, so its 2 replaces the 1 from a.json.
  EXPECT_EQ(Settings::GetInt("ads.slots"), 2);
  EXPECT_EQ(CountLogged(LogLevel::Warning, "ads.slots"), 1);
}

TEST_F(AppTest, MalformedTypedValueGivesTheDefaultAndOneWarning) {
  struct Row {
    const char* key;
    const char* text;
    bool valid;
  };
  const Row rows[] = {
      {"i.ok", " 42 ", true},   {"i.plus", "+7", true},          {"i.frac", "2.5", false},
      {"i.word", "ten", false}, {"i.big", "99999999999", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    Log::ClearHistory();
    Settings::Set(r.key, r.text);
    // No row holds -1, so getting -1 means the default was used.
    const int got = Settings::GetInt(r.key, -1);
    // The result is ignored on purpose: a second read of the same bad value must not add a second
    // warning.
    Settings::GetInt(r.key, -1);
    EXPECT_EQ(got == -1, !r.valid);
    EXPECT_EQ(CountLogged(LogLevel::Warning, r.key), r.valid ? 0 : 1);
  }
  struct BoolRow {
    const char* text;
    bool expected;
  };
  // The default is true, so "False" and "0" prove that the text was really parsed, while "maybe"
  // falls back to the default.
  const BoolRow bools[] = {{"true", true},   {"TRUE", true}, {"1", true},
                           {"False", false}, {"0", false},   {"maybe", true}};
  for (const BoolRow& r : bools) {
    SCOPED_TRACE(r.text);
    Settings::Set("b", r.text);
    EXPECT_EQ(Settings::GetBool("b", true), r.expected);
  }
  Settings::Set("f", "1e-3");
  EXPECT_FLOAT_EQ(Settings::GetFloat("f"), 0.001f);
}

TEST_F(AppTest, SecretValuesNeverReachTheLog) {
  struct Row {
    const char* key;
    bool secret;
  };
  const Row rows[] = {
      {"ads.admobAppKey", true}, {"ads.SECRET", true},           {"analytics.accessToken", true},
      {"store.Password", true},  {"ads.gpAdmobBannerID", false}, {"ads.JsonAddress", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(Settings::IsSecretKey(r.key), r.secret);
    Log::ClearHistory();
    Settings::Set(r.key, "s3cr3t-value");
    // The value is not a number, so reading it as an int provokes a warning. For an ordinary key
    // that warning quotes the value, which shows the check would notice a secret leaking.
    Settings::GetInt(r.key);
    EXPECT_EQ(Settings::LoggableValue(r.key) == "<hidden>", r.secret);
    EXPECT_EQ(LogMentions("s3cr3t-value"), !r.secret);
  }
}

// A time fixed from code beats the clock.date setting, which in turn beats the system clock.
TEST_F(AppTest, ClockFixedByTestOrSetting) {
  Clock::SetFixedDate(2024, 2, 29);
  EXPECT_EQ(Clock::Now(), (DateTime{2024, 2, 29, 0, 0, 0}));
  Clock::ClearFixed();

  Settings::Set("clock.date", "2031-12-05");
  EXPECT_EQ(Clock::Now(), (DateTime{2031, 12, 5, 0, 0, 0}));
  Clock::SetFixed(DateTime{2020, 1, 2, 3, 4, 5});
  EXPECT_EQ(Clock::Now(), (DateTime{2020, 1, 2, 3, 4, 5}));
  Clock::ClearFixed();

  Settings::Set("clock.date", "2031-02-30");
  const DateTime system = Clock::Now();
  // Asked a second time so that the count below shows the bad date is reported once, not on every
  // read.
  Clock::Now();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Only the year is compared, since time passes between the two readings. tm_year counts from
  // 1900.
  EXPECT_EQ(system.year, local.tm_year + 1900);
  EXPECT_EQ(CountLogged(LogLevel::Error, "clock.date=2031-02-30"), 1);
}

TEST_F(AppTest, ClockDateText) {
  struct Row {
    const char* text;
    std::optional<DateTime> date;
  };
  // The text must be exactly four, two and two digits. The year 2000 is a leap year because 400
  // divides it, and 1900 is not because only 100 does. "+024-01-01" has the right length but a
  // sign in place of a digit.
  const Row rows[] = {
      {"2024-02-29", DateTime{2024, 2, 29}},
      {"2000-02-29", DateTime{2000, 2, 29}},
      {"1999-12-31", DateTime{1999, 12, 31}},
      {"1900-02-29", std::nullopt},
      {"2023-02-29", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-04-31", std::nullopt},
      {"2024-00-10", std::nullopt},
      {"2024-1-01", std::nullopt},
      {"2024-01-01T00", std::nullopt},
      {"+024-01-01", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(Clock::ParseDate(r.text), r.date);
  }
}

TEST_F(AppTest, RandomIntRangeStaysBelowTheUpperEnd) {
  struct Row {
    int min, maxExclusive;
    bool everyValue;  // small ranges: every value shows up
  };
  const Row rows[] = {{0, 1, true},
                      {0, 2, true},
                      {-3, 3, true},
                      {10, 17, true},
                      {5, 5, false},
                      {5, 3, false},
                      {0, 1000, false},
                      {INT_MIN, INT_MAX, false},
                      {INT_MAX - 1, INT_MAX, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.min) + ".." + std::to_string(r.maxExclusive));
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int v = Random::Range(r.min, r.maxExclusive);
      // An empty or reversed range such as 5..3 gives the lower argument back instead of failing.
      if (r.maxExclusive <= r.min) {
        ASSERT_EQ(v, r.min);
      } else {
        ASSERT_GE(v, r.min);
        ASSERT_LT(v, r.maxExclusive);
      }
      seen.insert(v);
    }
    if (r.everyValue) {
      // Subtracting in 64 bits keeps a wide range from overflowing int. For -3..3 this gives 6,
      // the values -3 to 2.
      EXPECT_EQ(seen.size(), size_t(int64_t(r.maxExclusive) - r.min));
    }
  }
}

TEST_F(AppTest, RandomFloatRangeIncludesBothEnds) {
  struct Row {
    float min, max;
  };
  // Reversed ends are allowed, so the bounds are sorted before checking. Near one million,
  // neighbouring floats are 0.0625 apart, which makes the last row sensitive to rounding past an
  // end.
  const Row rows[] = {{0, 1}, {-5, 5}, {3, -2}, {2.5f, 2.5f}, {-1e-8f, 1}, {1e6f, 1e6f + 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.min) + ".." + std::to_string(r.max));
    const float lo = std::min(r.min, r.max), hi = std::max(r.min, r.max);
    for (int i = 0; i < 5000; ++i) {
      const float v = Random::Range(r.min, r.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  // Each starts at the opposite end, so the first draw replaces it. With 200000 even draws about
  // 20 should fall within 0.0001 of either end, so missing one by chance is very unlikely.
  float lowest = 1, highest = 0;
  for (int i = 0; i < 200000; ++i) {
    const float v = Random::value();
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 1e-4f);
  EXPECT_GT(highest, 1 - 1e-4f);
  EXPECT_LE(highest, 1.0f);
  EXPECT_GE(lowest, 0.0f);
}

TEST_F(AppTest, SameSeedRepeatsTheSequence) {
  auto draw = [] {
    std::vector<int> out;
    // Eight draws from about a billion values make it practically impossible for two different
    // seeds to match by accident.
    for (int i = 0; i < 8; ++i) out.push_back(Random::Range(0, 1 << 30));
    return out;
  };
  Random::InitState(99);
  const auto first = draw();
  Random::InitState(99);
  EXPECT_EQ(draw(), first);
  Random::InitState(100);
  EXPECT_NE(draw(), first);
}

}  // namespace
}  // namespace ws
