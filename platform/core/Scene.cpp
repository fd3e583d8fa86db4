/*
 * Keeps the objects and root order of each scene, and moves scenes through building, activation
 * and unloading. Build makes a scene that is not yet in the loaded list; Activate puts it there,
 * wakes its roots and raises sceneLoaded. Loads asked for inside a frame wait in a deferred list
 * for ApplyDeferred, while background loads and unloads advance in UpdateAsync. All of this shares
 * one State, whose lists are moved out or updated before callbacks run, so that callbacks may call
 * back into the manager.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <deque>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ws {

// ---------------------------------------------------------------- Scene
void Scene::AddRoot(GameObject* go, int index) {
  // The set makes a second add of the same object a no-op, so its first position stands. A
  // negative or too large index appends.
  if (!rootSet_.insert(go).second) return;
  if (index < 0 || index > static_cast<int>(roots_.size()))
    roots_.push_back(go);
  else
    roots_.insert(roots_.begin() + index, go);
}

// Searched from the back: whole scenes are torn down last root first.
void Scene::RemoveRoot(GameObject* go) {
  if (rootSet_.erase(go) == 0) return;
  auto it = std::find(roots_.rbegin(), roots_.rend(), go);
  // A reverse iterator's base() is one element further on, hence the next(). With roots A, B, C
  // and `it` at B, it.base() is C and next(it).base() is B.
  if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
  if (go) objects_.push_back(std::move(go));
}

// The order of `objects_` means nothing (roots_ and the transforms keep the order), so
// the released slot is filled from the back; searching from the back makes tearing a
// scene down last-created first linear.
std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
  for (size_t i = objects_.size(); i-- > 0;)
    if (objects_[i].get() == go) {
      std::unique_ptr<GameObject> owned = std::move(objects_[i]);
      // The object was moved out first, so when it sits in the last slot this only moves a null
      // pointer onto itself.
      objects_[i] = std::move(objects_.back());
      objects_.pop_back();
      return owned;
    }
  return nullptr;
}

// ---------------------------------------------------------------- manager state
struct SceneAccess {
  // A friend of Scene, so the functions in the unnamed namespace can set the private flag.
  static void SetLoaded(Scene& s, bool on) { s.loaded_ = on; }
};
namespace {
// Serves both kinds of waiting load: a background one starts with an operation and no scene, a
// deferred one has its scene already built and a null `op`.
struct PendingLoad {
  std::shared_ptr<AsyncOperation> op;
  std::string nameOrPath;
  LoadSceneMode mode;
  std::unique_ptr<Scene> staged;
  bool built = false;
  bool failed = false;
};
struct PendingUnload {
  std::shared_ptr<AsyncOperation> op;
  std::string name;
};
struct State {
  SceneManager::SceneBuilder builder;
  std::vector<std::string> buildList;
  std::vector<std::unique_ptr<Scene>> loaded;
  std::unique_ptr<Scene> keep;  // kept across loads
  Scene* active = nullptr;
  std::deque<PendingLoad> loads;
  std::vector<PendingUnload> unloads;
  std::vector<PendingLoad> deferred;  // synchronous loads asked for inside a frame
};
State& S() {
  static State s;
  return s;
}

void DestroySceneObjects(Scene& scene) {
  // OnDestroy of one root may destroy another: hold them weakly.
  std::vector<Ref<GameObject>> roots(scene.GetRootGameObjects().begin(),
                                     scene.GetRootGameObjects().end());
  // Last root first, which is the order that RemoveRoot and Release search fastest.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (GameObject* g = it->get()) DestroyImmediate(g);
}

std::string NameFromEntry(std::string_view entry) {
  std::string e(entry);
  size_t slash = e.find_last_of('/');
  if (slash != std::string::npos) e = e.substr(slash + 1);
  // "content/scenes/Level1.json" has become "Level1.json" by now and ends as "Level1". A bare
  // ".json" is kept, so stripping never leaves an empty name.
  if (e.size() > 5 && e.ends_with(".json")) e.resize(e.size() - 5);
  return e;
}

// Builds the scene's objects asleep. False (logged) when the file cannot be built.
std::unique_ptr<Scene> Build(std::string_view nameOrPath) {
  State& s = S();
  auto scene = std::make_unique<Scene>();
  scene->name = NameFromEntry(nameOrPath);
  // Index and path are resolved before the builder runs, because it gets the scene with these
  // fields set.
  scene->buildIndex = SceneManager::BuildIndexOf(nameOrPath);
  scene->path = SceneManager::SceneFilePath(nameOrPath);
  if (!s.builder) {
    Log::Error("No scene loader installed; cannot load " + scene->name);
    return nullptr;
  }
  std::string error;
  if (!s.builder(*scene, error)) {
    Log::Error("Scene " + scene->name + " not loaded: " + error);
    // The builder may have made some objects before it failed; they are destroyed before the scene
    // itself goes.
    DestroySceneObjects(*scene);
    return nullptr;
  }
  return scene;
}

// Puts a built scene in place: a single load first unloads every other scene.
void Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
  State& s = S();
  if (mode == LoadSceneMode::Single) {
    // The old scenes leave the list before anything is destroyed, so callbacks no longer find them
    // by name. `old` keeps each Scene alive until after its sceneUnloaded call. The scene in
    // `keep` is not in this list and so survives.
    auto old = std::move(s.loaded);
    s.loaded.clear();
    s.active = nullptr;
    for (auto& sc : old) {
      SceneAccess::SetLoaded(*sc, false);
      DestroySceneObjects(*sc);
      SceneManager::sceneUnloaded(*sc);
    }
  }
  Scene* raw = scene.get();
  s.loaded.push_back(std::move(scene));
  // An additive load takes over as active only when there is no active scene.
  if (mode == LoadSceneMode::Single || !s.active) s.active = raw;
  SceneAccess::SetLoaded(*raw, true);
  auto roots = raw->GetRootGameObjects();
  for (GameObject* r : roots) {
    Ref<GameObject> alive(r);
    if (alive) SceneManager::ActivateRoot(*r);
  }
  SceneManager::sceneLoaded(*raw, mode);
}

void Unload(std::string_view name) {
  State& s = S();
  for (auto it = s.loaded.begin(); it != s.loaded.end(); ++it) {
    if ((*it)->name != name) continue;
    // Ownership moves to a local and the active scene is replaced first, so destroy callbacks see
    // the manager without this scene while the reference given to sceneUnloaded stays valid. With
    // duplicate names only the first one loaded goes.
    std::unique_ptr<Scene> sc = std::move(*it);
    s.loaded.erase(it);
    if (s.active == sc.get()) s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
    SceneAccess::SetLoaded(*sc, false);
    DestroySceneObjects(*sc);
    SceneManager::sceneUnloaded(*sc);
    return;
  }
  Log::Warning("Unload: scene " + std::string(name) + " is not loaded");
}
}  // namespace

CallbackList<Scene&, LoadSceneMode> SceneManager::sceneLoaded;
CallbackList<Scene&> SceneManager::sceneUnloaded;

void SceneManager::ActivateRoot(GameObject& root) { root.RefreshActiveInHierarchy(true); }

void SceneManager::SetSceneBuilder(SceneBuilder builder) { S().builder = std::move(builder); }
void SceneManager::SetBuildList(std::vector<std::string> entries) {
  S().buildList = std::move(entries);
}
const std::vector<std::string>& SceneManager::buildList() { return S().buildList; }

int SceneManager::BuildIndexOf(std::string_view nameOrPath) {
  const auto& list = S().buildList;
  std::string name = NameFromEntry(nameOrPath);
  // An entry matches as written or by its bare name, and the lowest matching index wins. With
  // "content/scenes/Level1.json" in the list, "Level1" finds it too.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == nameOrPath || NameFromEntry(list[i]) == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::SceneFilePath(std::string_view nameOrPath) {
  std::string e(nameOrPath);
  int index = BuildIndexOf(e);
  if (index >= 0) e = S().buildList[index];
  // Must come before the '/' test, which content paths would also pass and then be returned
  // unresolved. An unlisted "Level1" falls through to scenes/Level1.json under the content root.
  if (e.starts_with("content/")) return Assets::Path(e);
  if (e.find('/') != std::string::npos || e.ends_with(".json")) return e;
  return Assets::Path("scenes/" + e + ".json");
}

bool SceneManager::IsSceneOfTheGame(std::string_view entry, std::string& error) {
  // A path whose bare name matches a list entry passes here too; SceneFilePath then uses the entry
  // from the list, not the path given.
  if (BuildIndexOf(entry) >= 0) return true;
  const bool isPath = entry.find('/') != std::string_view::npos || entry.ends_with(".json");
  // The comma expression sets the error and yields false. A bare name is accepted without looking
  // for its file, so a missing one shows up only when the scene is built.
  if (!isPath) return !entry.empty() || (error = "no scene named", false);
  if (!entry.starts_with("content/"))
    return error = "scene " + std::string(entry) +
                   " is neither a scene name, a build-list entry nor a content path "
                   "(content/scenes/<name>.json)",
           false;
  std::string file;
  return Assets::Resolve(entry, file, error);
}

static std::string EntryForIndex(int buildIndex) {
  const auto& list = S().buildList;
  // An empty string stands for an index out of range; both callers report it as not in the build
  // list.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
  return list[buildIndex];
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  std::string e = EntryForIndex(buildIndex);
  if (e.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " is not in the build list");
    return false;
  }
  return LoadScene(e, mode);
}

bool SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
  // Built at once even inside a frame, so the caller learns of a bad file from the return value.
  std::unique_ptr<Scene> scene = Build(nameOrPath);
  if (!scene) return false;
  if (Engine::Get().inFrame()) {
    // Activating now could destroy objects in the middle of the frame. Until ApplyDeferred runs,
    // the scene is not in the loaded list, although the caller gets true.
    S().deferred.push_back({nullptr, std::string(nameOrPath), mode, std::move(scene), true, false});
  } else {
    Activate(std::move(scene), mode);
  }
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  std::string e = EntryForIndex(buildIndex);
  if (e.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " is not in the build list");
    return nullptr;
  }
  return LoadSceneAsync(e, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath,
                                                             LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  // Nothing is checked yet. A build that fails later still completes the operation, and only the
  // log tells the difference.
  S().loads.push_back({op, std::string(nameOrPath), mode, nullptr, false, false});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  S().unloads.push_back({op, std::string(name)});
  return op;
}

bool SceneManager::UnloadScene(std::string_view name) {
  if (!IsLoaded(name)) return false;
  // Inside a frame the unload is only queued, so true can mean that the scene is still loaded for
  // now.
  if (Engine::Get().inFrame())
    UnloadSceneAsync(name);
  else
    Unload(name);
  return true;
}

// One step per frame for the oldest background load: build the scene asleep, climb
// to 0.9 over the next frames, wait for activation, then wake it.
void SceneManager::UpdateAsync() {
  State& s = S();
  // Taken out as a batch: unloads queued by the callbacks below wait for the next call.
  auto unloads = std::move(s.unloads);
  s.unloads.clear();
  for (auto& u : unloads) {
    Unload(u.name);
    u.op->progress = 1;
    u.op->isDone = true;
    u.op->completed(*u.op);
  }
  if (s.loads.empty()) return;
  // Only the front load advances, so one held at 0.9 also holds back those behind it.
  PendingLoad& p = s.loads.front();
  if (!p.built) {
    p.built = true;
    p.staged = Build(p.nameOrPath);
    p.failed = !p.staged;
    p.op->progress = 0.3f;
    if (!p.failed) return;
  } else if (p.op->progress < 0.9f - 1e-4f) {
    p.op->progress = std::min(0.9f, p.op->progress + 0.3f);
    return;
  }
  if (!p.failed && !p.op->allowSceneActivation) return;  // held at 0.9
  // Removed from the queue before activation, so callbacks find the queue without it; `done` keeps
  // the scene and the operation alive until the end.
  PendingLoad done = std::move(p);
  s.loads.pop_front();
  if (!done.failed) Activate(std::move(done.staged), done.mode);
  done.op->progress = 1;
  done.op->isDone = true;
  done.op->completed(*done.op);
}

void SceneManager::ApplyDeferred() {
  State& s = S();
  // Repeats because waking a scene may defer another load. Loads run in the order asked, so of two
  // Single loads the later one remains.
  while (!s.deferred.empty()) {
    auto list = std::move(s.deferred);
    s.deferred.clear();
    for (auto& d : list) Activate(std::move(d.staged), d.mode);
  }
}

Scene* SceneManager::CreateScene(std::string_view name) {
  auto scene = std::make_unique<Scene>();
  scene->name = std::string(name);
  // Counts as loaded straight away, but sceneLoaded is not raised.
  SceneAccess::SetLoaded(*scene, true);
  Scene* raw = scene.get();
  S().loaded.push_back(std::move(scene));
  if (!S().active) S().active = raw;
  return raw;
}

Scene* SceneManager::GetActiveScene() {
  State& s = S();
  if (!s.active) {
    // Does not return null: with nothing loaded, the call itself adds an empty scene, which
    // becomes the active one.
    if (s.loaded.empty()) return CreateScene("Untitled");
    s.active = s.loaded.front().get();
  }
  return s.active;
}

void SceneManager::SetActiveScene(Scene* scene) {
  // A null or unloaded scene is ignored and the current one stays active.
  if (scene && scene->isLoaded()) S().active = scene;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& sc : S().loaded)
    if (sc->name == name) return sc.get();
  return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(S().loaded.size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& l = S().loaded;
  return index >= 0 && index < static_cast<int>(l.size()) ? l[index].get() : nullptr;
}

bool SceneManager::IsLoaded(std::string_view name) { return GetSceneByName(name) != nullptr; }

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& sc : S().loaded) out.push_back(sc.get());
  if (S().keep) out.push_back(S().keep.get());
  return out;
}

Scene& SceneManager::DontDestroyOnLoadScene() {
  State& s = S();
  // Made on first use and held outside `loaded`, so Single loads pass it by; ResetAll is what
  // destroys it.
  if (!s.keep) {
    s.keep = std::make_unique<Scene>();
    s.keep->name = "DontDestroyOnLoad";
    SceneAccess::SetLoaded(*s.keep, true);
  }
  return *s.keep;
}

void SceneManager::ResetAll() {
  State& s = S();
  // Pending operations are dropped without calling `completed`, and their isDone stays false. The
  // builder and the build list are kept, and sceneUnloaded is not raised for the scenes destroyed
  // here.
  s.loads.clear();
  s.unloads.clear();
  s.deferred.clear();
  auto scenes = std::move(s.loaded);
  s.loaded.clear();
  s.active = nullptr;
  for (auto& sc : scenes) DestroySceneObjects(*sc);
  if (s.keep) DestroySceneObjects(*s.keep);
  s.keep.reset();
}

}  // namespace ws
