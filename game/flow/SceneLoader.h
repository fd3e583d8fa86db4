// The gauge steps shared by the splash loaders (SplashScreen, LoadingScene): one
// polling step of a background load, and the fade to black before activation.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ws::flow {

// The engine's loader reports at most 0.9 while activation is held back: ready.
inline constexpr float kSceneReady = 0.9f;

// Tweens `gauge`'s fill towards the load's progress. Ready: to 1 over 5 s, then
// `owner` invokes "LoadingCompleted" after `wait` s; otherwise to the progress over
// 1 s, then "_Loading" again after 0.5 s. `text`, when set, shows the fill in percent.
void PollGauge(Component& owner, AsyncOperation& async, Image& gauge, Ref<Text> text, float wait);

// Allows activation at once without a cover, else after fading the cover in over 1 s.
void FadeAndActivate(std::shared_ptr<AsyncOperation> async, Image* cover);

}  // namespace ws::flow
