// Where the game's content (scenes, templates, configuration, sounds, textures) is read
// from, and the one rule that turns a content path named in data into a file path.
//
// The content root is a folder laid out like the checkout's content/ (scenes/, prefabs/,
// config/, sounds/, textures/). It is, in order:
//   1. the folder given to SetRoot (the runner's `--content DIR`);
//   2. `content/` beside the executable (a portable folder: the game and its content);
//   3. `../share/worksite/content` from the executable's folder (an installed game:
//      PREFIX/bin/worksite reads PREFIX/share/worksite/content);
//   4. the checkout of a developer build: CMake writes the file `worksite-source-root`
//      into the build folder, holding the source folder; it is looked for in the
//      executable's folder and the three above it, and its content/ is used;
//   5. in the browser build, content/ of the working folder (the page packs it at
//      /content and runs from /).
// A candidate counts only when it holds config/build.json (every run reads it).
//
// Content paths are relative to the content root and may start with "content/", the
// form scene data uses ("content/textures/logo.png" and "textures/logo.png" name the
// same file). An absolute path, a ".." part or an empty path is refused with one log
// error naming it, so data cannot read outside the content root.
#pragma once

#include <string>
#include <string_view>

namespace ws::Assets {

// The content root in use: the one set, else the one Discover() finds, else "content"
// in the working folder (nothing found: reads fail and name the path they tried).
const std::string& Root();

// Uses `folder` as the content root; "" goes back to the discovered root.
void SetRoot(std::string folder);

// The root a run uses: `given` when not empty (`--content DIR`; it must be a folder),
// else the discovered one. False, with `error` saying why, when `given` is no folder or
// nothing was found; the root is then left as it was.
bool UseRoot(const std::string& given, std::string& error);

// The content root found from the executable's location (steps 2-5 above), or "".
std::string Discover();

// The folder of the running executable, or "" when the system cannot tell.
std::string ExecutableFolder();

// The file path of a content path, or false with `error` saying why it is refused.
bool Resolve(std::string_view contentPath, std::string& filePath, std::string& error);

// Resolve, logging the refusal ("Assets: ...") and giving "" for a refused path.
std::string Path(std::string_view contentPath);

}  // namespace ws::Assets
