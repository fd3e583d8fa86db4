/*
 * Resets the engine around a test, steps it in fixed frames and builds the object trees that the
 * flow tests act on. SetUp creates the scene "Main" that MainWorld::Build looks up, so the fixture
 * has to run first; PlayWorld::Build creates its scene itself when there is none. Both return
 * plain pointers into those scenes, which must not be used after the next engine reset. The log
 * queries share logStart and see only entries added after it.
 */
#include "tests/flow/FlowWorld.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "game/flow/Control.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/SaveStore.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchControls.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PagedScroller.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/fakes/adlib/AdBackends.h"
#include "tests/fakes/adlib/FakeAdMob.h"

using namespace ws;

namespace flowtest {

namespace {
// Index into Log::History() of the first entry that counts for the current test. The history may
// hold older entries, which the queries skip.
size_t logStart = 0;

GameObject* Child(GameObject* parent, std::string_view name, bool active = true) {
  GameObject* go = GameObject::Create(name, parent->scene());
  go->transform().SetParent(&parent->transform(), false);
  go->AddComponent<RectTransform>();
  go->SetActive(active);
  return go;
}

// Panels that start hidden are inactive in the scene, as in the real main scene.
Panel* MakePanel(GameObject* canvas, std::string_view name, bool shown) {
  GameObject* go = Child(canvas, name);
  Panel* p = go->AddComponent<Panel>();
  go->SetActive(shown);
  return p;
}

Text* MakeText(GameObject* parent, std::string_view name) {
  return Child(parent, name)->AddComponent<Text>();
}
}  // namespace

// Tests that walk a table call TearDown and SetUp again for each row, so both must work many times
// within one test.
void FlowTest::SetUp() {
  Engine::Reset();
  Log::SetEchoToStderr(false);
  Application::Reset();
  // The process id keeps parallel test runs apart and the counter keeps apart the set-ups of one
  // run: the third in process 4711 uses worksite_flow_4711_3.
  static int counter = 0;
  dataDir = (std::filesystem::temp_directory_path() /
             ("worksite_flow_" + std::to_string(getpid()) + "_" + std::to_string(++counter)))
                .string();
  // A folder of the same name can be left from an earlier process that had this id; its saved data
  // must not leak into the test.
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  Application::SetDataFolder(dataDir);
  // Comes after SetDataFolder, so that preferences are read anew for this test's empty folder.
  Preferences::Reload();
  SceneFiles::Install();
  SceneManager::CreateScene("Main");
  // Taken last, so that messages logged during the set-up do not count.
  logStart = Log::History().size();
}

void FlowTest::TearDown() {
  Engine::Reset();
  ClearAdBackends();
  Application::Reset();
  Preferences::Reload();
  std::filesystem::remove_all(dataDir);
}

// Rounds to the nearest whole frame, so the time run can fall a little short: 0.5 s is 8 frames,
// while 5.9 s is 94.4 and runs 94, which is 5.875 s.
void FlowTest::Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

// Zero or a negative n runs nothing, which callers use when they compute "one frame before" an
// event.
void FlowTest::Frames(int n) {
  for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kFrame);
}

bool FlowTest::Logged(std::string_view text) { return Count(text) > 0; }

int FlowTest::Count(std::string_view text) {
  const auto& h = Log::History();
  int n = 0;
  // The comparison is on the whole text and adds 1 for each match.
  for (size_t i = logStart; i < h.size(); ++i) n += h[i].text == text;
  return n;
}

// Unlike Count, this looks for a part of the text, and it skips entries of other levels even if
// their text matches.
bool FlowTest::ErrorLogged(std::string_view part) {
  const auto& h = Log::History();
  for (size_t i = logStart; i < h.size(); ++i)
    if (h[i].level == LogLevel::Error && h[i].text.find(part) != std::string::npos) return true;
  return false;
}

// Only moves the mark; the history itself keeps its entries.
void FlowTest::ClearLog() { logStart = Log::History().size(); }

// A record that exists but cannot be read gives "<unreadable>", so a failed comparison shows which
// of the two cases it was.
std::string Record(std::string_view id) {
  if (!SaveStore::Exists(id)) return "<none>";
  return SaveStore::Read(id).value_or("<unreadable>");
}

MainWorld MainWorld::Build(int levels, bool withSdk) {
  MainWorld w;
  Scene* main = SceneManager::GetSceneByName("Main");
  GameObject* root = GameObject::Create("Main", main);

  GameObject* cam = Child(root, "UICamera");
  w.uiCamera = cam->AddComponent<Camera>();
  cam->AddComponent<AudioListener>();

  GameObject* canvas = Child(root, "Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* managerObject = Child(root, "UIManager");
  UIManager* ui = managerObject->AddComponent<UIManager>();
  w.ui = ui;

  ui->BackGround = MakePanel(canvas, "BackGround", true);
  ui->MainMenu = MakePanel(canvas, "MainMenu", true);
  ui->LevelSelection = MakePanel(canvas, "LevelSelection", false);
  GameObject* selection = &ui->LevelSelection->gameObject();
  GameObject* scroller = Child(selection, "Scroller");
  GameObject* content = Child(scroller, "Content");
  // The buttons and both sprite lists grow together, so index i means the same level in each of
  // them. Names count from one: i = 0 gives "Level01".
  for (int i = 0; i < levels; ++i) {
    // Just large enough for any int: 5 letters, up to 10 digits and the terminating zero.
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", i + 1);
    GameObject* b = Child(content, name);
    Button* button = b->AddComponent<Button>();
    MakeText(b, "Label")->text = name;
    Child(b, "Picture")->AddComponent<Image>();
    Child(b, "Lock");
    ui->levels.push_back(button);
    w.levelButtons.push_back(button);
    // Sizes tell the pictures apart: native size follows the picture shown.
    ui->unlocked_Sprites.push_back(Sprite::Create(Texture::Create(200, 120)));
    ui->locked_Sprites.push_back(Sprite::Create(Texture::Create(100, 60)));
  }
  PagedScroller* scroll = scroller->AddComponent<PagedScroller>();
  scroll->content = content->GetComponent<RectTransform>();
  ui->scroll = scroll;
  ui->play = Child(selection, "PlayButton")->AddComponent<Button>();

  ui->Loading = MakePanel(canvas, "Loading", false);
  ui->load = Child(&ui->Loading->gameObject(), "Bar")->AddComponent<Slider>();
  ui->loadingtext = MakeText(&ui->Loading->gameObject(), "Percent");
  ui->loadingtext->text = "0%";

  ui->GamePlay = MakePanel(canvas, "GamePlay", false);
  ui->timer = MakeText(&ui->GamePlay->gameObject(), "Clock");
  ui->fill = Child(&ui->GamePlay->gameObject(), "TimeLeft")->AddComponent<Image>();
  ui->fill->type = ImageType::Filled;
  Child(&ui->GamePlay->gameObject(), "PauseButton")->AddComponent<Button>();

  ui->MissionStatement = MakePanel(canvas, "MissionStatement", false);
  w.startButton =
      Child(&ui->MissionStatement->gameObject(), "StartMissionButton")->AddComponent<Button>();
  ui->ObjectiveText = MakeText(&ui->MissionStatement->gameObject(), "Objective");

  ui->BlackScreen = MakePanel(canvas, "BlackScreen", false);
  ui->Pause = MakePanel(canvas, "Pause", false);
  ui->GameOver = MakePanel(canvas, "GameOver", false);
  ui->LevelUp = MakePanel(canvas, "LevelUp", false);
  ui->Exit = MakePanel(canvas, "Exit", false);

  GameObject* controls = Child(canvas, "Controls");
  ui->touchControls = controls->AddComponent<TouchControls>();
  // One group per Control value, in enum order, because tests find a group as
  // Controls[static_cast<int>(control)]. Leaving one out would shift those after it. All groups
  // start switched off.
  for (int i = 0; i < kControlCount; ++i) {
    GameObject* group = Child(controls, EnumToString(static_cast<Control>(i)), false);
    if (static_cast<Control>(i) == Control::ProgressBar) {
      GameObject* bar = Child(group, "Bar");
      bar->AddComponent<Slider>();
      MakeText(bar, "Percent");
    }
    ui->Controls.push_back(group);
  }
  ui->UICamera = w.uiCamera;
  w.background = GameObject::Create("Background", main);
  ui->Background = w.background;

  if (withSdk) {
    // The facade over a fake ad library: a banner, and two sequences of empty slots
    // whose positions count the requests.
    FakeAdMob::Replace();
    GameObject* go = GameObject::Create("PelmoSdk", main);
    // The object is off while the component is filled in, so that the facade has its banner flag
    // and ad sequences before it becomes active.
    go->SetActive(false);
    w.sdk = go->AddComponent<PelmoSdk>();
    w.sdk->admobBanner = true;
    AdSequence counting;
    counting.adSequence.assign(64, AdNetwork::EMPTY);
    counting.skipFirst = false;
    // Two separate copies, so requests of sequence 0 and of sequence 1 are counted independently.
    w.sdk->adSequences = {counting, counting};
    go->SetActive(true);
  }
  return w;
}

// Valid ids are 0 and 1. Without the facade the answer is 0, so a test that expects requests must
// build the world with it.
int MainWorld::AdRequests(int id) const { return sdk ? sdk->adSequences.at(id).count : 0; }

bool MainWorld::BannerShown() const {
  // The cast gives null when there is no banner view or when it is not the fake one; both then
  // read as "not shown".
  auto* banner = sdk ? dynamic_cast<FakeBannerView*>(sdk->adMob->bannerView.get()) : nullptr;
  return banner && banner->visible;
}

PlayWorld PlayWorld::Build(const std::vector<int>& counts, bool levelProgress) {
  PlayWorld w;
  Scene* play = SceneManager::GetSceneByName("GamePlay");
  // A scene "GamePlay" that is already there is reused, so a test may create it first.
  if (!play) play = SceneManager::CreateScene("GamePlay");
  GameObject* root = GameObject::Create("GamePlay", play);
  GameObject* cam = GameObject::Create("GamePlayCamera", play);
  cam->tag = GameManager::kGamePlayCamTag;
  w.camera = cam->AddComponent<Camera>();
  // Starts disabled, so that a test can tell when the start sequence switches it on.
  w.camera->SetEnabled(false);
  w.overlay = GameObject::Create("Markers", play)->AddComponent<WorldMarkerOverlay>();
  w.gm = root->AddComponent<GameManager>();
  GameObject* level = GameObject::Create("Level", play);
  level->transform().SetParent(&root->transform(), false);
  w.mission = level->AddComponent<MissionAI>();
  w.mission->LevelProgress = levelProgress;
  // Counts {2, 5} give "Task 1" with count 2 and "Task 2" with count 5; an empty list gives a
  // mission without objectives.
  for (size_t i = 0; i < counts.size(); ++i) {
    MissionAI::Objective o;
    o.Statement = "Task " + std::to_string(i + 1);
    o.count = counts[i];
    w.mission->objective.push_back(o);
  }
  return w;
}

}  // namespace flowtest
