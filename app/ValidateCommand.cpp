/*
 * Checks scene and template files and prints what is wrong with each. RunValidateCommand parses
 * the options, sets the content root, resets the engine and installs SceneFiles, then validates
 * the named files or, with none named, those DefaultFiles collects. The content root has to be set
 * before DefaultFiles, which builds its paths from Assets::Root(). Problems go to out; setup
 * failures go to err and end the command early.
 */
#include "app/ValidateCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Value.h"
#include "platform/scene/SceneFiles.h"

namespace fs = std::filesystem;

namespace ws::app {

namespace {

constexpr int kSound = 0, kProblems = 1, kBadSetup = 2;

// Every scene of the build list, then every template, in the content root.
bool DefaultFiles(std::vector<std::string>& files, std::ostream& err) {
  const std::string buildListFile = Assets::Root() + "/config/build.json";
  std::ifstream in(buildListFile, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Tests the open: copying rdbuf reports trouble on text, not on in. An empty file gets past here
  // and is left to the parser.
  if (!in) {
    err << "worksite validate: cannot read " << buildListFile << "\n";
    return false;
  }
  JsonParseResult parsed = ParseJson(text.str());
  const Value* scenes =
      parsed.ok() && parsed.value.isObject() ? parsed.value.find("scenes") : nullptr;
  if (!scenes || !scenes->isArray()) {
    err << "worksite validate: " << buildListFile << ": expected {\"scenes\": [names...]}\n";
    return false;
  }
  std::vector<std::string> names;
  for (const Value& s : scenes->asArray())
    if (s.isString()) names.push_back(s.asString());
  SceneManager::SetBuildList(names);
  for (const std::string& name : names) files.push_back(SceneManager::SceneFilePath(name));
  std::vector<std::string> templates;
  // With ec, a missing prefabs folder yields an empty loop instead of an exception, so the scenes
  // are still checked.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Assets::Root() + "/prefabs", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      templates.push_back(entry.path().generic_string());
  // Directory order is unspecified; sorting makes the report come out in the same order each time.
  std::sort(templates.begin(), templates.end());
  files.insert(files.end(), templates.begin(), templates.end());
  return true;
}

}  // namespace

bool IsValidateCommand(int argc, char** argv) {
  return argc >= 2 && std::string_view(argv[1]) == "validate";
}

int RunValidateCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  std::string content;
  CLI::App cli{"Checks scene and template files without running them (see docs/cli.md)",
               "worksite validate"};
  cli.add_option("FILES", files,
                 "Scene or template files (default: every scene of the build list and every "
                 "template under content/prefabs/)");
  cli.add_option("--content", content, "Content folder (default: as for the game)");
  try {
    // Dropping the program name puts "validate" in the slot the parser skips: for worksite
    // validate a.json it sees a.json as the first of FILES.
    cli.parse(argc - 1, argv + 1);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return cli.exit(e);  // --help
    err << "worksite validate: " << e.what() << " (see --help)\n";
    return kBadSetup;
  }

  std::string error;
  if (!Assets::UseRoot(content, error)) {
    err << "worksite validate: " << error << "\n";
    return kBadSetup;
  }
  Engine::Reset();
  SceneFiles::Install();
  if (files.empty() && !DefaultFiles(files, err)) return kBadSetup;

  size_t problems = 0, unsound = 0;
  for (const std::string& file : files) {
    std::vector<std::string> found = SceneFiles::Validate(file);
    for (const std::string& p : found) out << p << "\n";
    problems += found.size();
    unsound += found.empty() ? 0 : 1;
  }
  // Three files with 0, 1 and 4 problems give "validate: 3 files, 5 problems in 2 files" and
  // status 1.
  out << "validate: " << files.size() << (files.size() == 1 ? " file, " : " files, ");
  if (problems == 0)
    out << "no problems\n";
  else
    out << problems << (problems == 1 ? " problem" : " problems") << " in " << unsound
        << (unsound == 1 ? " file\n" : " files\n");
  Engine::Reset();
  return problems == 0 ? kSound : kProblems;
}

}  // namespace ws::app
