#include "platform/core/Assets.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace ws::Assets {

namespace {

constexpr std::string_view kDataPrefix = "content/";

struct State {
  std::mutex mutex;
  std::string set;                        // SetRoot's folder, "" for none
  std::optional<std::string> discovered;  // Discover()'s answer, once asked
  std::string root;                       // what Root() gives
};
State& S() {
  static State s;
  return s;
}

bool IsContentRoot(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "config" / "build.json", ec);
}

#ifndef __EMSCRIPTEN__
constexpr const char* kSourceRootFile = "worksite-source-root";
constexpr int kSourceRootLevels = 4;  // the executable's folder and three above it

// The checkout a developer build was configured from. The build folder holds its path
// in a file read at run time rather than a path compiled into the binary, so an
// installed or copied game never points into somebody's source tree, and a build folder
// outside the checkout still finds it.
std::string SourceTreeContent(const fs::path& exeFolder) {
  fs::path folder = exeFolder;
  for (int level = 0; level < kSourceRootLevels && !folder.empty(); ++level) {
    std::ifstream in(folder / kSourceRootFile);
    std::string source;
    if (in && std::getline(in, source) && !source.empty()) {
      const fs::path content = fs::path(source) / "content";
      return IsContentRoot(content) ? content.string() : "";
    }
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  return "";
}
#endif

}  // namespace

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec || exe.empty() ? "" : exe.parent_path().string();
}

std::string Discover() {
#ifdef __EMSCRIPTEN__
  // No executable path here. The page packs content/ at /content and runs from /; tests
  // under node run on the real file system from the source root.
  return IsContentRoot("content") ? fs::absolute("content").lexically_normal().string() : "";
#else
  const std::string exe = ExecutableFolder();
  if (exe.empty()) return "";
  const fs::path folder(exe);
  for (const fs::path& candidate : {folder / "content", folder / ".." / "share/worksite/content"})
    if (IsContentRoot(candidate)) return candidate.lexically_normal().string();
  return SourceTreeContent(folder);
#endif
}

const std::string& Root() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.set.empty()) return s.set;
  if (!s.discovered) s.discovered = Discover();
  s.root = s.discovered->empty() ? "content" : *s.discovered;
  return s.root;
}

void SetRoot(std::string folder) {
  while (folder.size() > 1 && folder.ends_with("/")) folder.pop_back();
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.set = std::move(folder);
}

bool UseRoot(const std::string& given, std::string& error) {
  std::error_code ec;
  if (!given.empty()) {
    if (!fs::is_directory(given, ec))
      return error = "--content " + given + ": no such folder", false;
    SetRoot(given);
    return true;
  }
  std::string found = Discover();
  if (found.empty())
    return error =
               "no content folder: none beside the executable (content/ or "
               "../share/worksite/content) and no source tree; give --content DIR",
           false;
  SetRoot(std::move(found));
  return true;
}

bool Resolve(std::string_view contentPath, std::string& filePath, std::string& error) {
  if (contentPath.empty()) return error = "an empty content path", false;
  const fs::path p(contentPath);
  if (p.is_absolute() || p.has_root_name() || contentPath.starts_with("/"))
    return error = "content path " + std::string(contentPath) +
                   " is absolute; content paths are relative to the content folder",
           false;
  for (const fs::path& part : p)
    if (part == "..")
      return error = "content path " + std::string(contentPath) +
                     " has a \"..\" part; content paths stay inside the content folder",
             false;
  std::string_view rest = contentPath;
  if (rest.starts_with(kDataPrefix)) rest.remove_prefix(kDataPrefix.size());
  filePath = Root() + "/" + std::string(rest);
  return true;
}

std::string Path(std::string_view contentPath) {
  std::string file, error;
  if (Resolve(contentPath, file, error)) return file;
  Log::Error("Assets: " + error);
  return "";
}

}  // namespace ws::Assets
