// What the game reads back from its data folder: a level record from the save store, and
// the preferences file.
#include <unistd.h>

#include <fstream>
#include <string>

#include "game/flow/Level.h"
#include "platform/core/Application.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Preferences.h"
#include "tests/fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ws::fuzz::QuietLog();
  const std::string_view text = ws::fuzz::AsText(data, size);
  ws::Level level;
  std::string error;
  (void)ws::JsonUtility::FromJson(text, level, error);

  static const std::string folder = "/tmp/worksite-fuzz-storage-" + std::to_string(getpid());
  ws::Application::SetDataFolder(folder);
  std::ofstream(ws::Preferences::FilePath(), std::ios::binary | std::ios::trunc) << text;
  ws::Preferences::Reload();
  (void)ws::Preferences::GetInt("PolicyAgreed", 0);
  (void)ws::Preferences::GetString("PolicyAgreed", "");
  ws::Preferences::SetInt("Tutorial", 1);  // a rewrite keeps what it does not know
  return 0;
}
