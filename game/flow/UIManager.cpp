/*
 * Moves the player between level selection, loading and play. Start turns the stored records into
 * LevelData, from which the level buttons, the play button and PlayLevel take their locks.
 * PlayLevel sets GlobalClass::startlevel and hands over to StartLoading, whose timed bar ends in
 * OnBarFull; the black cover's show-finished event then leads to LoadingCompleted, which clears
 * the loading panel. Two members steer that sequence: async, which blocks LoadingCompleted while
 * it is set, and blackScreenListener_, where 0 means not subscribed. Restart, Home and Next leave
 * a level through delayed calls by name, and LevelCompleted saves an unlock and runs Start again.
 */
#include "game/flow/UIManager.h"

#include "ads/PelmoSdk.h"
#include "game/flow/FlowUi.h"
#include "game/flow/GameManager.h"
#include "game/flow/GlobalClass.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "platform/core/SaveStore.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace ws {

namespace {

void SetListener(Camera* camera, bool on) {
  if (!camera) return;
  if (auto* listener = camera->GetComponent<AudioListener>()) listener->SetEnabled(on);
}

Camera* FirstCamera() {
  for (Scene* s : SceneManager::LoadedScenes())
    for (GameObject* root : s->GetRootGameObjects())
      if (auto* cam = root->GetComponentInChildren<Camera>()) return cam;
  return nullptr;
}

}  // namespace

std::string UIManager::LevelKey(int index) { return "LevelData" + std::to_string(index); }

void UIManager::Awake() { instance = this; }

void UIManager::OnDestroy() {
  // Cleared only while it still points here; another manager may have taken the slot in its own
  // Awake.
  if (instance.get() == this) instance.reset();
}

// Also called by LevelCompleted, so each step has to bear repeating: the records are read from the
// store again, the camera is searched for only while unset, and LateStart sets the same parent
// once more.
void UIManager::Start() {
  CheckLevelsData();
  CheckLevelLock();
  if (!UICamera) UICamera = FirstCamera();
  Invoke("LateStart", 1);
}

Level UIManager::ReadLevel(int index) const {
  Level record;
  const std::string key = LevelKey(index);
  // A missing record (a level added after the first run) is the default, playable
  // record; the store has logged the miss.
  if (std::optional<std::string> text = SaveStore::Read(key)) {
    std::string error;
    if (!JsonUtility::FromJson(*text, record, error))
      Log::Error("Save record " + key + " is not a level record (" + error +
                 "); it reads as playable");
  }
  return record;
}

void UIManager::SaveLevel(int index) const {
  SaveStore::Write(LevelKey(index), JsonUtility::ToJson(LevelData[index]));
}

void UIManager::CheckLevelsData() {
  const int n = static_cast<int>(levels.size());
  if (SaveStore::Exists(LevelKey(0))) {
    Log::Info("Not First Run");
    // The number of buttons sets the size, not the store: with 10 buttons and 8 stored records,
    // the last two levels get default records.
    LevelData.assign(n, Level{});
    for (int i = 0; i < n; ++i) LevelData[i] = ReadLevel(i);
    // The first level is always open: a store with every level locked (left so by an
    // older first run cut short) would otherwise leave nothing to play, for good.
    bool anyOpen = false;
    for (const Level& level : LevelData) anyOpen = anyOpen || !level.locked;
    if (n > 0 && !anyOpen) {
      Log::Warning("Level records: no level is open; level 1 is opened again");
      LevelData[0].locked = false;
      SaveLevel(0);
    }
    return;
  }
  Log::Info("First Run");
  LevelData.assign(n, Level{true});
  if (n == 0) return;
  // The first level's record goes last: it marks the first run as done, so a first run
  // cut short (a kill, a flat battery) is simply done again at the next start.
  LevelData[0].locked = false;
  for (int i = 1; i < n; ++i) SaveLevel(i);
  SaveLevel(0);
}

// Carries each record over to its button. Child 1 of the button holds the picture and child 2 is
// active only while the level is locked; a missing button, child or sprite is skipped, so a card
// may have fewer parts.
void UIManager::CheckLevelLock() {
  const bool dev = Application::isDevelopmentBuild();
  for (int i = 0; i < static_cast<int>(levels.size()) && i < static_cast<int>(LevelData.size());
       ++i) {
    // Development builds open every level in memory; the store keeps the real locks.
    if (dev) LevelData[i].locked = false;
    Button* button = levels[i].get();
    if (!button) continue;
    const bool open = !LevelData[i].locked;
    button->SetInteractable(open);
    Transform& t = button->transform();
    if (t.childCount() > 1) {
      if (auto* picture = t.GetChild(1)->GetComponent<Image>()) {
        const auto& sprites = open ? unlocked_Sprites : locked_Sprites;
        if (i < static_cast<int>(sprites.size())) {
          picture->sprite = sprites[i];
          picture->SetNativeSize();
        }
      }
    }
    if (t.childCount() > 2) t.GetChild(2)->gameObject().SetActive(!open);
  }
  ShowCardStars();
}

void UIManager::ShowCardStars() {
  for (int i = 0; i < static_cast<int>(levels.size()) && i < static_cast<int>(LevelData.size());
       ++i) {
    Button* button = levels[i].get();
    // The row may have been switched off by an earlier pass while the level was locked, so the
    // search has to take in inactive objects for it to come back after an unlock.
    LevelStars* row =
        button ? button->gameObject().GetComponentInChildren<LevelStars>(true) : nullptr;
    if (!row) continue;
    // A locked card shows its lock and hint only.
    row->gameObject().SetActive(!LevelData[i].locked);
    row->Show(LevelStars::Best(i));
  }
}

// The start level is 1-based, so 3 means index 2 here. The level-complete card shows the stars
// before the range check, so only the stored best and the cards depend on a valid level.
void UIManager::RecordStars(int stars) {
  const int level = GlobalClass::startlevel - 1;
  if (LevelUpStars) LevelUpStars->Show(stars);
  if (level < 0 || level >= static_cast<int>(levels.size())) return;
  const int best = LevelStars::Record(level, stars);
  Log::Info("Level " + std::to_string(level + 1) + ": " + std::to_string(stars) + " stars (best " +
            std::to_string(best) + ")");
  ShowCardStars();
}

void UIManager::LateStart() {
  if (MissionStatement && GamePlay)
    MissionStatement->transform().SetParent(&GamePlay->transform(), false);
}

bool UIManager::IsPlayable(int level) const {
  return level >= 0 && level < static_cast<int>(LevelData.size()) && !LevelData[level].locked;
}

void UIManager::Update() {
  // Asked every frame, so neither a page turn nor an unlock has to notify the play button.
  if (play && scroll) play->SetInteractable(IsPlayable(scroll->currentPage()));
}

void UIManager::PlayLevel() { PlayLevel(scroll ? scroll->currentPage() : 0); }

void UIManager::PlayLevel(int level) {
  // The panels are swapped before the checks, so both refusals below must go through
  // ReturnToSelection to swap them back.
  flow::Hide(LevelSelection);
  flow::Show(Loading);
  if (level < 0 || level >= static_cast<int>(LevelData.size())) {
    Log::Error("PlayLevel: there is no level " + std::to_string(level));
    ReturnToSelection();
    return;
  }
  if (LevelData[level].locked) {
    // The buttons never offer a locked level; if one is reached anyway, go back to
    // the selection instead of leaving the player on an idle loading screen.
    Log::Info("Locked");
    ReturnToSelection();
    return;
  }
  // Kept 1-based for the rest of the game: index 2 is stored as 3. RecordStars and LevelCompleted
  // rely on this offset.
  GlobalClass::startlevel = level + 1;
  Log::Info("GlobalClass: " + std::to_string(GlobalClass::startlevel));
  StartLoading();
}

void UIManager::ReturnToSelection() {
  flow::Hide(Loading);
  flow::Show(LevelSelection);
}

void UIManager::StartLoading() {
  if (Background) Background->SetActive(false);
  if (SceneManager::IsLoaded(kGamePlayScene)) {
    // A replay whose unload has not finished yet: reuse the loaded scene.
    LoadingCompleted();
    if (GameManager::instance) GameManager::instance->Start();
    return;
  }
  if (touchControls) touchControls->SetEnabled(false);
  // Additive loading keeps the main scene, and with it this manager and its panels, alive under
  // the level. Activation is held so that a quick load cannot start the level before the bar is
  // full.
  async = SceneManager::LoadSceneAsync(kGamePlayBuildIndex, LoadSceneMode::Additive);
  if (async) async->allowSceneActivation = false;

  // barShown_ stands in for the slider when there is none, so the tween and the percentage text
  // still have a value to follow.
  barShown_ = load ? load->value() : 0;
  strbuilder = flow::Percent(barShown_);
  // The bar takes 10 s whatever the real load time; the scene activates when it is full.
  Tween::Float(
      *this, [this] { return load ? load->value() : barShown_; },
      [this](float v) {
        barShown_ = v;
        if (load) load->SetValue(v);
      },
      1.0f, 8.0f)
      .SetDelay(2)
      .OnUpdate([this] {
        strbuilder = flow::Percent(barShown_);
        if (loadingtext) loadingtext->text = strbuilder;
      })
      .OnComplete([this] { OnBarFull(); });
}

void UIManager::OnBarFull() {
  Log::Info("LoadingCompleted");
  if (touchControls) touchControls->SetEnabled(true);
  // Subscribes before activation is released, so that a cover shown as soon as the level starts is
  // not missed. The check for 0 prevents a second subscription when one is still pending.
  if (BlackScreen && blackScreenListener_ == 0)
    blackScreenListener_ = BlackScreen->onShowFinished.AddListener([self = Ref<UIManager>(this)] {
      if (self) self->LoadingCompleted();
    });
  if (async) async->allowSceneActivation = true;
  // Opens the guard at the top of LoadingCompleted, which returns early as long as an operation is
  // held.
  async.reset();
}

// Reached in two ways: from the black cover's show-finished event after a fresh load, or directly
// from StartLoading when the gameplay scene is still loaded. In the second case there may be no
// listener to remove.
void UIManager::LoadingCompleted() {
  if (async) return;
  // One use per load: left in place, the listener would run this again each time the cover
  // finishes showing.
  if (BlackScreen && blackScreenListener_ != 0)
    BlackScreen->onShowFinished.RemoveListener(blackScreenListener_);
  blackScreenListener_ = 0;
  ShowAdSquence(0);
  flow::Hide(Loading);
  flow::Hide(BackGround);
  // The bar goes back to 0 here because StartLoading begins its tween at the slider's current
  // value.
  if (load) load->SetValue(0);
  barShown_ = 0;
  if (loadingtext) loadingtext->text = "0%";
}

void UIManager::SetObjectiveText(const std::string& text) {
  if (ObjectiveText) ObjectiveText->text = text;
  if (ObjectiveStrip) ObjectiveStrip->text = text;
}

void UIManager::ShowAdSquence(int sequence) {
  if (PelmoSdk::Instance) PelmoSdk::Instance->ShowSequence(sequence);
}

void UIManager::Banner(bool show) {
  if (!PelmoSdk::Instance) return;
  if (show)
    PelmoSdk::Instance->ShowBanner();
  else
    PelmoSdk::Instance->HideBanner();
}

// Every way out of a level unfreezes time first, so the delays below run even when
// the level ended with the game frozen.
void UIManager::Restart() {
  Time::SetTimeScale(1);
  // The unload is asked for at 1 s and the new load at 2 s. If the unload is still unfinished by
  // then, StartLoading finds the scene loaded and reuses it.
  Invoke("UnloadScene", 1);
  flow::Show(Loading);
  Invoke("StartLoading", 2);
  Banner(false);
  HideAllControls();
}

void UIManager::Home() {
  if (Background) Background->SetActive(true);
  Time::SetTimeScale(1);
  Invoke("UnloadScene", 1);
  Banner(true);
  HideAllControls();
}

// Unlike Restart, this does not start a level: it unloads the finished one and turns the selection
// by one page, both after 1 s.
void UIManager::Next() {
  if (Background) Background->SetActive(true);
  Time::SetTimeScale(1);
  Invoke("UnloadScene", 1);
  Invoke("MoveScroller", 1);
  Banner(false);
}

void UIManager::MoveScroller() {
  if (scroll) scroll->ChangePage(scroll->currentPage() + 1);  // ignored past the last page
}

void UIManager::Paused() {
  if (GameManager::instance) GameManager::instance->Paused();
}

void UIManager::Resumed() {
  if (GameManager::instance) GameManager::instance->Resume();
}

void UIManager::LevelCompleted() {
  // The 1-based number of the level just won is the 0-based index of the next one.
  const int s = GlobalClass::startlevel;
  // After winning level 1, s is 1 and the second level opens. After the last of 10 levels, s is
  // 10, past the end, and nothing is changed.
  if (s < 0 || s >= static_cast<int>(LevelData.size())) return;
  LevelData[s].locked = false;
  // Must come before Start, which replaces LevelData with what the store holds; an unlock kept
  // only in memory would be lost.
  SaveLevel(s);
  Start();
}

// The enum value is used directly as an index, so the order of Controls has to match the order of
// Control. A value outside the list logs a warning; an empty slot inside it is passed over
// silently.
void UIManager::SetControls(Control control, bool active) {
  const int i = static_cast<int>(control);
  if (i < 0 || i >= static_cast<int>(Controls.size())) {
    Log::Warning("SetControls: no control group " + EnumToString(control));
    return;
  }
  if (Controls[i]) Controls[i]->SetActive(active);
}

void UIManager::HideAllControls() {
  for (const Ref<GameObject>& group : Controls)
    if (group) group->SetActive(false);
}

void UIManager::UnloadScene() {
  SceneManager::UnloadSceneAsync(kGamePlayScene);
  // Gives hearing back to the menu camera, whose listener is off while a level runs.
  SetListener(UICamera, true);
}

void UIManager::Quit() { Application::Quit(); }

void UIManager::MoreGames() {
  // The address comes from the ad facade, so without one the button does nothing.
  if (PelmoSdk::Instance) Application::OpenURL(PelmoSdk::Instance->MoreFunURL());
}

void UIManager::RateUs() {
  if (PelmoSdk::Instance) Application::OpenURL(PelmoSdk::Instance->RateUsURL());
}

void UIManager::Reflect(TypeBuilder<UIManager>& t) {
  t.Field("unlocked_Sprites", &UIManager::unlocked_Sprites);
  t.Field("locked_Sprites", &UIManager::locked_Sprites);
  t.Field("levels", &UIManager::levels);
  // Not serialized with the scene: CheckLevelsData fills it from the save store.
  t.Field("LevelData", &UIManager::LevelData, kNotSerialized);
  t.Field("load", &UIManager::load);
  t.Field("loadingtext", &UIManager::loadingtext);
  t.Field("play", &UIManager::play);
  t.Field("scroll", &UIManager::scroll);
  t.Static("instance", &UIManager::instance, kReadOnly);
  t.Field("BackGround", &UIManager::BackGround);
  t.Field("MainMenu", &UIManager::MainMenu);
  t.Field("LevelSelection", &UIManager::LevelSelection);
  t.Field("Loading", &UIManager::Loading);
  t.Field("GamePlay", &UIManager::GamePlay);
  t.Field("BlackScreen", &UIManager::BlackScreen);
  t.Field("Pause", &UIManager::Pause);
  t.Field("GameOver", &UIManager::GameOver);
  t.Field("LevelUp", &UIManager::LevelUp);
  t.Field("Exit", &UIManager::Exit);
  t.Field("MissionStatement", &UIManager::MissionStatement);
  t.Field("ObjectiveText", &UIManager::ObjectiveText);
  t.Field("UICamera", &UIManager::UICamera);
  t.Field("touchControls", &UIManager::touchControls);
  t.Field("Controls", &UIManager::Controls);
  t.Field("timer", &UIManager::timer);
  t.Field("fill", &UIManager::fill);
  t.Field("Background", &UIManager::Background);
  // Shows only whether a load is held, not the operation itself, and has no setter.
  t.Property(
      "async", [](const UIManager& u) { return u.async != nullptr; }, nullptr, kNotSerialized);
  t.Field("strbuilder", &UIManager::strbuilder, kReadOnly | kNotSerialized);
  t.Field("ObjectiveStrip", &UIManager::ObjectiveStrip);
  t.Field("LevelUpStars", &UIManager::LevelUpStars);

  t.Op("Start", &UIManager::Start);
  t.Op("CheckLevelsData", &UIManager::CheckLevelsData);
  t.Op("CheckLevelLock", &UIManager::CheckLevelLock);
  t.Op("LateStart", &UIManager::LateStart);
  // The casts pick one overload each; &UIManager::PlayLevel alone would be ambiguous.
  t.Op("PlayLevel", static_cast<void (UIManager::*)()>(&UIManager::PlayLevel));
  t.Op("PlayLevel", static_cast<void (UIManager::*)(int)>(&UIManager::PlayLevel));
  t.Op("StartLoading", &UIManager::StartLoading);
  t.Op("LoadingCompleted", &UIManager::LoadingCompleted);
  t.Op("SetObjectiveText", &UIManager::SetObjectiveText);
  t.Op("ShowAdSquence", &UIManager::ShowAdSquence);
  t.Op("Banner", &UIManager::Banner);
  t.Op("Restart", &UIManager::Restart);
  t.Op("Home", &UIManager::Home);
  t.Op("Next", &UIManager::Next);
  t.Op("MoveScroller", &UIManager::MoveScroller);
  t.Op("Paused", &UIManager::Paused);
  t.Op("Resumed", &UIManager::Resumed);
  t.Op("LevelCompleted", &UIManager::LevelCompleted);
  t.Op("HideAllControls", &UIManager::HideAllControls);
  t.Op("UnloadScene", &UIManager::UnloadScene);
  t.Op("Quit", &UIManager::Quit);
  t.Op("MoreGames", &UIManager::MoreGames);
  t.Op("RateUs", &UIManager::RateUs);
  t.Op("RecordStars", &UIManager::RecordStars);
}

WORKSITE_COMPONENT(UIManager)

}  // namespace ws
