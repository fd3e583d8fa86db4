// Downloads against a real HTTP server on loopback (LoopbackServer).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/net/Download.h"
#include "platform/net/Downloads.h"
#include "platform/render/Texture.h"

namespace ws {
namespace {

// Runs downloads against a loopback server and checks how each one ends: with a body, an error
// text, a cancelled transfer or a decoded picture. One server serves the whole suite, and the
// teardown of each test checks that no transfer is left running. A transfer moves on in two ways
// here: Downloads::WaitFor drives it from the test, and engine frames drive it for the routine and
// for the transfer that outlives an engine reset. The component adds nothing of its own; it only
// gives the routine something to be started on.
class Fetcher : public Component {
 public:
  static void Reflect(TypeBuilder<Fetcher>&) {}
};

struct DownloadTest : ::testing::Test {
  static void SetUpTestSuite() { server = new test::LoopbackServer(); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  // Runs after the test body has returned, so its local downloads are already destroyed and must
  // have taken their transfers with them.
  void TearDown() override { EXPECT_EQ(Downloads::runningCount(), 0); }

  // Real-time frames until `done` or `maxSeconds`; a short sleep lets the server work.
  static void RunFramesUntil(const std::function<bool()>& done, double maxSeconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    // The condition is checked before the first frame, so one that already holds runs none.
    // Nothing is returned: after a timeout the caller has to check the condition again itself.
    while (!done() && std::chrono::steady_clock::now() < end) {
      Engine::Get().RunFrame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  static test::LoopbackServer* server;
};
test::LoopbackServer* DownloadTest::server = nullptr;

TEST_F(DownloadTest, EndsWithTheBodyOrAnError) {
  // Against a port that never answers, the total limit of 0.3 s has to be what ends the download,
  // hence the low-speed time of 0.
  DownloadSettings quick;
  quick.totalTimeoutSeconds = 0.3f;
  quick.lowSpeedSeconds = 0;
  DownloadSettings small;
  small.maxBodyBytes = 1000;
  DownloadSettings slow;
  slow.totalTimeoutSeconds = 0;
  slow.lowSpeedSeconds = 1;
  // /drip sends a byte every 100 ms, about 10 bytes per second. That is under 100, so one second
  // of it is enough to fail as too slow.
  slow.lowSpeedBytesPerSecond = 100;

  struct Row {
    const char* name;
    std::string url;
    DownloadSettings settings;
    const char* error;  // "" for success, else a part of the error text
    const char* text;   // expected body when it matters
  };
  const Row rows[] = {
      {"text", server->Url("/text"), {}, "", "hello, worksite"},
      {"byte-order mark dropped", server->Url("/bom"), {}, "", "hello, worksite"},
      {"redirect followed", server->Url("/to-text"), {}, "", "hello, worksite"},
      {"status 404", server->Url("/missing"), {}, "HTTP 404 Not Found", "<html>gone</html>"},
      {"redirect to file://", server->Url("/to-file"), {}, "file", ""},
      {"scheme other than http", "file:///etc/passwd", {}, "file", ""},
      {"over the limit with a length", server->Url("/big"), small, "limit of 1000 bytes", ""},
      {"over the limit without a length", server->Url("/big-unsized"), small, "limit of 1000 bytes",
       ""},
      {"server never answers", server->silentUrl(), quick, "timed out", ""},
      {"server drips bytes", server->Url("/drip"), slow, "too slow", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Download d(r.url, r.settings);
    EXPECT_FALSE(d.isDone());
    // The 10 s are only a backstop, far above the 0.3 s and 1 s limits that the failing rows rely
    // on.
    ASSERT_TRUE(Downloads::WaitFor(d, 10));
    // A failed download ends at full progress too, so progress alone does not tell success from
    // failure.
    EXPECT_EQ(d.progress(), 1.0f);
    if (*r.error) {
      EXPECT_NE(d.error().find(r.error), std::string::npos) << d.error();
    } else {
      EXPECT_EQ(d.error(), "");
    }
    // A null text leaves the body unchecked, as for the drip row, while "" demands an empty one.
    // The 404 row expects both an error and the server's HTML body.
    if (r.text) {
      EXPECT_EQ(d.text(), r.text);
    }
    // Holds for the rows over the limit as well: of the 5000 bytes sent, no more than 1000 may be
    // counted.
    EXPECT_LE(d.bytesReceived(), r.settings.maxBodyBytes);
    // A passwd file has a line starting with "root:", so finding it would mean that a local file
    // had been read.
    EXPECT_EQ(d.text().find("root:"), std::string::npos);
  }
}

// The configuration sets the defaults of downloads made without settings; values out of
// range keep the default with one warning each.
TEST_F(DownloadTest, ConfiguredDefaultsApplyToDownloadsWithoutSettings) {
  const DownloadSettings builtIn;
  Settings::Reset();
  Settings::Set("downloads.totalTimeoutSeconds", "2.5");
  Settings::Set("downloads.maxBodyBytes", "1000");
  // Zero is a valid value here and means that no redirect is followed, unlike the zero body cap
  // further down.
  Settings::Set("downloads.maxRedirects", "0");
  Settings::Set("downloads.lowSpeedSeconds", "-1");          // out of range
  Settings::Set("downloads.connectTimeoutSeconds", "soon");  // not a number
  // Cleared just before the settings are read, so the count below holds only the warnings of that
  // one call.
  Log::ClearHistory();
  const DownloadSettings s = Downloads::ConfiguredSettings();
  EXPECT_FLOAT_EQ(s.totalTimeoutSeconds, 2.5f);
  EXPECT_EQ(s.maxBodyBytes, 1000u);
  EXPECT_EQ(s.maxRedirects, 0);
  EXPECT_FLOAT_EQ(s.lowSpeedSeconds, builtIn.lowSpeedSeconds);
  EXPECT_FLOAT_EQ(s.connectTimeoutSeconds, builtIn.connectTimeoutSeconds);
  EXPECT_EQ(s.lowSpeedBytesPerSecond, builtIn.lowSpeedBytesPerSecond);
  int warnings = 0;
  for (const LogEntry& e : Log::History())
    if (e.level == LogLevel::Warning) ++warnings;
  // One for "-1" and one for "soon". The low-speed byte rate was never set, and keeps its default
  // without a warning.
  EXPECT_EQ(warnings, 2);
  Settings::Set("downloads.maxBodyBytes", "0");  // a cap of nothing would refuse every body
  EXPECT_EQ(Downloads::ConfiguredSettings().maxBodyBytes, builtIn.maxBodyBytes);

  // These settings were read before the cap was set to 0, so they carry 1000 bytes and no
  // redirects: the 5000 bytes of /big go over, and /to-text stops at its 302.
  Downloads::SetDefaultSettings(s);
  Download big(server->Url("/big"));
  Download redirected(server->Url("/to-text"));
  ASSERT_TRUE(Downloads::WaitFor(big, 10));
  ASSERT_TRUE(Downloads::WaitFor(redirected, 10));
  // The defaults outlive this test, and later ones create downloads without settings of their own.
  Downloads::SetDefaultSettings(builtIn);
  Settings::Reset();
  EXPECT_NE(big.error().find("limit of 1000 bytes"), std::string::npos) << big.error();
  EXPECT_NE(redirected.error(), "");  // no redirect may be followed
  EXPECT_EQ(redirected.text().find("hello"), std::string::npos);
}

TEST_F(DownloadTest, PngBodyDecodesToTexture) {
  Download png(server->Url("/png"));
  Download text(server->Url("/text"));
  ASSERT_TRUE(Downloads::WaitFor(png, 5));
  ASSERT_TRUE(Downloads::WaitFor(text, 5));

  std::shared_ptr<Texture> tex = png.texture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex.get(), png.texture().get()) << "decoded once and shared";
  ASSERT_EQ(tex->width(), 2);
  ASSERT_EQ(tex->height(), 2);
  // The picture's top row is red, green; its bottom row blue, half-transparent white.
  // Texel row 0 is the bottom.
  EXPECT_EQ(tex->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(tex->GetPixel32(1, 1), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(tex->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(tex->GetPixel32(1, 0), (Color32{255, 255, 255, 128}));

  Log::ClearHistory();
  EXPECT_FALSE(text.texture());
  // The second call must stay silent: the failed decoding is remembered, or at least not reported
  // twice.
  EXPECT_FALSE(text.texture());
  ASSERT_EQ(Log::History().size(), 1u) << "one warning for a body that is not a picture";
  EXPECT_NE(Log::History()[0].text.find(text.url()), std::string::npos);
}

TEST_F(DownloadTest, ProgressReachesOneOnlyWhenDoneWhileAnotherRuns) {
  Download held(server->Url("/held"));
  Download quick(server->Url("/text"));
  // The quick one finishes while the server still holds back half of the other.
  ASSERT_TRUE(Downloads::WaitFor(quick, 5));
  EXPECT_EQ(quick.text(), "hello, worksite");
  EXPECT_FALSE(held.isDone());

  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The first 1000 bytes may arrive in pieces. Each short wait drives the transfer a little and
  // then gives up, since it cannot finish before Release().
  while (held.bytesReceived() < 1000 && std::chrono::steady_clock::now() < end)
    Downloads::WaitFor(held, 0.05);
  EXPECT_FALSE(held.isDone());
  // 1000 of the 2000 announced bytes.
  EXPECT_FLOAT_EQ(held.progress(), 0.5f);
  EXPECT_EQ(held.text(), "") << "no body before the end";

  server->Release();
  ASSERT_TRUE(Downloads::WaitFor(held, 5));
  EXPECT_EQ(held.error(), "");
  EXPECT_EQ(held.progress(), 1.0f);
  EXPECT_EQ(held.text(), std::string(1000, 'a') + std::string(1000, 'b'));
}

// The download and the list are references held across the suspension, so both must outlive the
// routine. The address is taken by value, which keeps it alive in the coroutine's own frame.
Routine FetchText(Download& d, std::string url, std::vector<std::string>& out) {
  d = Download(std::move(url));
  out.push_back("started");
  co_await d;
  out.push_back(d.error().empty() ? std::string(d.text()) : "error: " + d.error());
}

TEST_F(DownloadTest, RoutineAwaitsDownloadDrivenByFrames) {
  Engine::Reset();
  SceneManager::CreateScene("Test");
  auto* fetcher = GameObject::Create("Fetcher")->AddComponent<Fetcher>();
  Download d;
  std::vector<std::string> marks;
  fetcher->StartRoutine(FetchText(d, server->Url("/text"), marks));
  // Starting the routine runs it up to its first wait at once, before any frame.
  EXPECT_EQ(marks, std::vector<std::string>{"started"});
  RunFramesUntil([&] { return marks.size() == 2; }, 5);
  EXPECT_EQ(marks, (std::vector<std::string>{"started", "hello, worksite"}));

  // A transfer running through an engine reset is still driven by later frames.
  Download across(server->Url("/text"));
  Engine::Reset();
  RunFramesUntil([&] { return across.isDone(); }, 5);
  EXPECT_TRUE(across.isDone());
  EXPECT_EQ(across.text(), "hello, worksite");
}

TEST_F(DownloadTest, ReplacingOrDestroyingCancels) {
  Download d(server->silentUrl());
  {
    Download other(server->silentUrl());
    EXPECT_EQ(Downloads::runningCount(), 2);
  }
  EXPECT_EQ(Downloads::runningCount(), 1);
  // The assignment drops the silent transfer and takes over the new one, so the count stays at 1
  // instead of rising to 2.
  d = Download(server->Url("/text"));
  EXPECT_EQ(Downloads::runningCount(), 1);
  ASSERT_TRUE(Downloads::WaitFor(d, 5));
  EXPECT_EQ(d.text(), "hello, worksite");

  Download none;
  // A download without an address counts as done from the start, so a loop waiting for it ends at
  // once.
  EXPECT_TRUE(none.isDone());
  EXPECT_EQ(none.error(), "no address");
}

}  // namespace
}  // namespace ws

WORKSITE_COMPONENT(ws::Fetcher)
