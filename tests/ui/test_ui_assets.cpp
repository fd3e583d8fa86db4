// Pictures named in scene data: content paths load once; paths out of the content
// folder are refused with one error and give no picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/ui/UiAssets.h"

using namespace ws;

namespace {

struct UiAssetsTest : ::testing::Test {
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::ClearHistory();
    UiAssets::ClearCache();
  }
  void TearDown() override { UiAssets::ClearCache(); }
};

TEST_F(UiAssetsTest, ContentPathsLoadOnceInEitherForm) {
  SpritePtr lock = UiAssets::LoadSprite("content/textures/icon_lock.png");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(UiAssets::PathOf(lock->texture.get()), "content/textures/icon_lock.png");
  EXPECT_EQ(UiAssets::LoadSprite("content/textures/icon_lock.png"), lock);
  EXPECT_NE(UiAssets::LoadTexture("textures/icon_lock.png"), nullptr);
  EXPECT_TRUE(Log::History().empty());
}

// The cache keeps no picture alive: once its last holder (a scene's element) lets go,
// the texture is freed, and the path loads again when asked for.
TEST_F(UiAssetsTest, APictureNobodyHoldsIsFreedAndLoadsAgain) {
  SpritePtr lock = UiAssets::LoadSprite("content/textures/icon_lock.png");
  ASSERT_NE(lock, nullptr);
  std::weak_ptr<Texture> texture = lock->texture;
  lock.reset();
  EXPECT_TRUE(texture.expired()) << "the cache held the picture";
  SpritePtr again = UiAssets::LoadSprite("content/textures/icon_lock.png");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(UiAssets::PathOf(again->texture.get()), "content/textures/icon_lock.png");
  EXPECT_GT(again->texture->width(), 0);
  EXPECT_TRUE(Log::History().empty());
}

TEST_F(UiAssetsTest, PicturesOutsideTheContentFolderAreRefusedOnce) {
  // A real picture outside the content folder: only the path rule keeps it out.
  const std::string outside = ::testing::TempDir() + "/worksite_ui_outside.png";
  std::filesystem::copy_file("content/textures/icon_lock.png", outside,
                             std::filesystem::copy_options::overwrite_existing);
  for (const std::string& path : {outside, std::string("content/../content/textures/logo.png")}) {
    SCOPED_TRACE(path);
    Log::ClearHistory();
    EXPECT_EQ(UiAssets::LoadSprite(path), nullptr);
    EXPECT_EQ(UiAssets::LoadSprite(path), nullptr);  // reported once
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_EQ(Log::History()[0].level, LogLevel::Error);
    EXPECT_EQ(Log::History()[0].text.rfind("UI picture " + path + ": content path " + path, 0), 0u)
        << Log::History()[0].text;
  }
  std::filesystem::remove(outside);
}

}  // namespace
