// The scene and template loader, through the validator: builds the text into a scratch
// scene with every registered component type, collecting every problem.
#include "platform/core/Engine.h"
#include "platform/scene/SceneFiles.h"
#include "tests/fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ws::fuzz::QuietLog();
  ws::Engine::Reset();
  (void)ws::SceneFiles::ValidateText("content/scenes/Fuzz.json", ws::fuzz::AsText(data, size));
  return 0;
}
