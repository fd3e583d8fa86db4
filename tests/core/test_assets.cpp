// The content root and the content-path rule: which paths data may name, where they
// point, and how a run picks its root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

using namespace ws;
namespace fs = std::filesystem;

namespace {

struct AssetsTest : ::testing::Test {
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::ClearHistory();
    // A made-up folder is enough for the path tests, because they compare the resulting text and
    // open no file.
    Assets::SetRoot("/data/root");
  }
  // The root is shared by the whole process; setting it to empty drops the one chosen here.
  void TearDown() override { Assets::SetRoot(""); }
};

// A leading "content/" is removed and the rest is appended to the root, so both forms of the logo
// path give the same file. Single dots are kept as written. "..click.wav" is accepted because only
// a whole part equal to ".." is refused.
TEST_F(AssetsTest, ContentPathsPointIntoTheRootWithOrWithoutTheContentPrefix) {
  struct Row {
    const char* name;
    const char* path;
    const char* file;
  };
  const Row rows[] = {
      {"scene data form", "content/textures/logo.png", "/data/root/textures/logo.png"},
      {"root-relative form", "textures/logo.png", "/data/root/textures/logo.png"},
      {"file at the root", "build.json", "/data/root/build.json"},
      {"dot parts stay inside", "./prefabs/./Crane.json", "/data/root/./prefabs/./Crane.json"},
      {"a name that only starts with dots", "sounds/..click.wav", "/data/root/sounds/..click.wav"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string file, error;
    ASSERT_TRUE(Assets::Resolve(r.path, file, error)) << error;
    EXPECT_EQ(file, r.file);
  }
}

TEST_F(AssetsTest, PathsThatLeaveTheRootAreRefusedWithOneErrorNamingThem) {
  struct Row {
    const char* name;
    const char* path;
    const char* why;
  };
  const Row rows[] = {
      {"absolute", "/etc/passwd", "is absolute"},
      {"absolute with the prefix's name", "/content/config/build.json", "is absolute"},
      {"parent at the start", "../secrets.json", "\"..\" part"},
      {"parent after the prefix", "content/../../home/x.png", "\"..\" part"},
      {"parent in the middle, even if it comes back", "prefabs/../prefabs/Crane.json",
       "\"..\" part"},
      {"parent at the end", "textures/..", "\"..\" part"},
      {"empty", "", "empty content path"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Starts with a marker text to show that a refused path leaves the output file name as it was.
    std::string file = "untouched", error;
    EXPECT_FALSE(Assets::Resolve(r.path, file, error));
    EXPECT_EQ(file, "untouched");
    EXPECT_NE(error.find(r.why), std::string::npos) << error;
    EXPECT_NE(error.find(r.path), std::string::npos) << error;

    // Cleared so that the single entry expected below must come from Path, which returns an empty
    // string and logs the same error text that Resolve handed back.
    Log::ClearHistory();
    EXPECT_EQ(Assets::Path(r.path), "");
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_EQ(Log::History()[0].level, LogLevel::Error);
    EXPECT_EQ(Log::History()[0].text, "Assets: " + error);
  }
}

// The test executable lives in the build tree, which names the checkout it was
// configured from; tests run from that checkout's root (in the browser build, under
// node, the working folder's content/ is that same folder).
TEST_F(AssetsTest, ADeveloperBuildFindsTheCheckoutsContentWithoutAConfiguredPath) {
  const std::string found = Assets::Discover();
  ASSERT_FALSE(found.empty());
  // Compares the folders on disk rather than their spelling, so an absolute path and the relative
  // "content" can match.
  EXPECT_TRUE(fs::equivalent(found, "content")) << found;
  Assets::SetRoot("");
  // With the root set to empty, Root() falls back to the discovered folder.
  EXPECT_EQ(Assets::Root(), found);
}

TEST_F(AssetsTest, ARunUsesTheGivenFolderOrRefusesOneThatIsMissing) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("worksite_assets_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string error;
  EXPECT_FALSE(Assets::UseRoot((dir / "missing").string(), error));
  EXPECT_NE(error.find("missing: no such folder"), std::string::npos) << error;
  EXPECT_EQ(Assets::Root(), "/data/root");  // a refused folder changes nothing

  // The trailing slash is dropped from the stored root; otherwise the path checked below would
  // contain a double slash.
  ASSERT_TRUE(Assets::UseRoot(dir.string() + "/", error)) << error;
  EXPECT_EQ(Assets::Root(), dir.string());
  EXPECT_EQ(Assets::Path("content/sounds/click.wav"), dir.string() + "/sounds/click.wav");

  fs::remove_all(dir);

  ASSERT_TRUE(Assets::UseRoot("", error)) << error;  // no --content: the discovered root
  EXPECT_EQ(Assets::Root(), Assets::Discover());
}

}  // namespace
