// `worksite validate [FILES...]`: checks scene and template files without running them.
//
// Each file is built as the loader builds it, into a scene that never loads, and every
// problem is printed, one line each, naming the file, the object path and the field:
// unknown component types and fields, values that do not fit, event calls whose target,
// component or operation does not exist (or whose target lacks the component), and
// every field marked required that is left empty. Without FILES it checks every scene
// of the build list (content/config/build.json) and every template under
// content/prefabs/. Exit status 0 when every file is sound, 1 when any has a problem,
// 2 for bad options. docs/cli.md describes it.
#pragma once

#include <ostream>

namespace ws::app {

// True when argv[1] is "validate".
bool IsValidateCommand(int argc, char** argv);
int RunValidateCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace ws::app
