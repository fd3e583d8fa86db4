// Scenes and the scene manager. A build list maps indices to scene names; a scene is
// built from its file by the scene loader (platform/scene), registered here as the
// scene builder. Scenes load alone (replacing every loaded scene but the one kept
// across loads) or added to the loaded ones, at once or in the background: a
// background load builds the scene over the next frames with its objects asleep,
// climbs to progress 0.9 and waits there until allowSceneActivation is set, then wakes
// the scene (Awake/OnEnable) and reports done.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/Event.h"

namespace ws {

class GameObject;

class Scene {
 public:
  std::string name;
  int buildIndex = -1;
  std::string path;  // file it was built from, if any

  bool isLoaded() const { return loaded_; }
  // Root objects in order (inactive ones too).
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

  // Engine bookkeeping.
  void AddRoot(GameObject* go, int index = -1);
  void RemoveRoot(GameObject* go);
  void Adopt(std::unique_ptr<GameObject> go);
  std::unique_ptr<GameObject> Release(GameObject* go);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

 private:
  friend class SceneManager;
  friend struct SceneAccess;
  std::vector<std::unique_ptr<GameObject>> objects_;  // every object of the scene
  std::vector<GameObject*> roots_;
  std::unordered_set<const GameObject*> rootSet_;  // the same objects, for a constant-time test
  bool loaded_ = false;
};

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  CallbackList<AsyncOperation&> completed;
};

class SceneManager {
 public:
  // Builds `scene` (name and path set) from its file; false with `error` when the file
  // is malformed (then nothing of it runs).
  using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;
  static void SetSceneBuilder(SceneBuilder builder);

  // Build list: index -> scene name; the file is scenes/<name>.json of the content root
  // (platform/core/Assets.h) unless the entry is a path (contains '/' or ends in .json):
  // a path starting with "content/" is a content path, any other a file path as written
  // (the command line's or a test's scene file).
  static void SetBuildList(std::vector<std::string> entries);
  static const std::vector<std::string>& buildList();
  static int BuildIndexOf(std::string_view nameOrPath);  // -1 when not in the list
  static std::string SceneFilePath(std::string_view nameOrPath);
  // Whether scene data may load `entry`: a scene name, a build-list entry or a content
  // path ("content/scenes/X.json"). Any other file path is for the command line and
  // code alone, so a scene file cannot load a file outside the content folder; false,
  // with `error` saying why.
  static bool IsSceneOfTheGame(std::string_view entry, std::string& error);

  // By build index, name or path. Returns false (error logged) when it cannot load.
  static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  static bool UnloadScene(std::string_view name);

  // An empty loaded scene (tests, generated content).
  static Scene* CreateScene(std::string_view name);

  static Scene* GetActiveScene();
  static void SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  static int sceneCount();  // loaded scenes, kept-across-loads scene excluded
  static Scene* GetSceneAt(int index);
  static bool IsLoaded(std::string_view name);
  // Every loaded scene in load order, the kept-across-loads scene last.
  static std::vector<Scene*> LoadedScenes();
  static Scene& DontDestroyOnLoadScene();

  static CallbackList<Scene&, LoadSceneMode> sceneLoaded;
  static CallbackList<Scene&> sceneUnloaded;

  // Engine internals: advances background operations once per frame.
  static void UpdateAsync();
  static void ApplyDeferred();
  static void ActivateRoot(GameObject& root);
  static void ResetAll();
};

}  // namespace ws
