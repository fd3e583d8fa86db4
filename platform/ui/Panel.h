// A screen panel that shows and hides with an animation and announces both.
//
// Show: activates the panel's object, raises onShowStarted, animates from hidden to
// shown and raises onShowFinished. Hide: raises onHideStarted, animates back, then
// deactivates the object and raises onHideFinished (the object is already inactive by
// then). Animations run on unscaled time, so panels shown while the game is frozen at
// time scale 0 (pause, level complete, game over) still play. The finished events are
// always raised from the frame's tween phase, never inside Show/Hide themselves, so a
// caller may subscribe right after calling Show. Show during a hide (or Hide during a
// show) turns the animation around from where it is.
//
// Show on a shown panel raises both show events again (the finished one next frame);
// Hide on a hidden, inactive panel does nothing. A panel whose object is switched on
// or off directly counts as shown or hidden from then on.
//
// The animation (scene data, per direction): fade (canvas group alpha), slide in from a
// side by the parent's size, scale from `scaleFrom`, any together, with a duration and
// an ease. While hiding, the panel does not react to the pointer.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace ws {

enum class SlideFrom { None, Left, Right, Top, Bottom };

struct PanelAnimation {
  bool fade = true;
  bool scale = false;
  SlideFrom slide = SlideFrom::None;
  float duration = 0.25f;  // seconds of unscaled time for a full show or hide
  Ease ease = Ease::OutQuad;
  float scaleFrom = 0.5f;  // scale of the hidden panel when `scale` is set

  static void Reflect(TypeBuilder<PanelAnimation>& t);
};

enum class PanelState { Hidden, Showing, Shown, Hiding };

class Panel : public Component {
 public:
  PanelAnimation showAnimation;
  PanelAnimation hideAnimation;
  GameEvent onShowStarted;
  GameEvent onShowFinished;
  GameEvent onHideStarted;
  GameEvent onHideFinished;

  void Show();
  void Hide();
  PanelState state() const { return state_; }
  bool isShown() const { return state_ == PanelState::Shown || state_ == PanelState::Showing; }
  // 0 hidden .. 1 shown (before easing).
  float progress() const { return progress_; }

  static void Reflect(TypeBuilder<Panel>& t);

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void CaptureRest();
  void Apply(float p, const PanelAnimation& anim);
  void Animate(float to, const PanelAnimation& anim, bool showing);
  void Finish(bool showing);

  PanelState state_ = PanelState::Hidden;
  float progress_ = 0;
  Tween tween_;
  bool captured_ = false;
  bool switching_ = false;  // Show/Hide themselves change the active flag
  float restAlpha_ = 1;
  Vector2 restPosition_{0, 0};
  Vector3 restScale_{1, 1, 1};
};

}  // namespace ws

WORKSITE_ENUM(ws::SlideFrom, None, Left, Right, Top, Bottom)
WORKSITE_ENUM(ws::PanelState, Hidden, Showing, Shown, Hiding)
