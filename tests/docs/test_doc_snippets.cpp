// Every ```json block of README.md and docs/*.md loads as what it shows, so the examples
// cannot drift from the code: scenes and templates are validated as files (types,
// fields, references, event calls), template instances inside a one-object scene,
// scripts and script steps are parsed as scripts, the key table is loaded as the key
// table and the ad sequence file is read as that record. A block of any other kind
// fails, so a new kind of example needs a rule here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AllGamesData.h"
#include "app/InputActions.h"
#include "app/ScenarioScript.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Value.h"
#include "platform/input/KeyButtons.h"
#include "platform/scene/SceneFiles.h"

namespace fs = std::filesystem;
using namespace ws;

namespace {

struct Snippet {
  std::string where;  // "docs/scene-format.md:9", the line of the opening fence
  std::string text;
};

std::vector<Snippet> JsonBlocks(const fs::path& file) {
  std::vector<Snippet> out;
  std::ifstream in(file);
  std::string line;
  int number = 0;
  Snippet* open = nullptr;
  while (std::getline(in, line)) {
    ++number;
    if (!open && line.rfind("```json", 0) == 0) {
      out.push_back({file.generic_string() + ":" + std::to_string(number), ""});
      open = &out.back();
    } else if (open && line.rfind("```", 0) == 0) {
      open = nullptr;
    } else if (open) {
      open->text += line + "\n";
    }
  }
  return out;
}

std::vector<Snippet> AllBlocks() {
  std::vector<fs::path> files = {"README.md"};
  for (const auto& entry : fs::directory_iterator("docs"))
    if (entry.path().extension() == ".md") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Snippet> all;
  for (const fs::path& f : files)
    for (Snippet& s : JsonBlocks(f)) all.push_back(std::move(s));
  return all;
}

// Lines that each hold one script step ({"at": ...}) as a whole script; empty when a
// line is something else.
std::string StepLinesAsScript(const std::string& text) {
  std::istringstream in(text);
  std::string line, steps;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    JsonParseResult step = ParseJson(line);
    if (!step.ok() || !step.value.isObject() || !step.value.find("at")) return "";
    steps += (steps.empty() ? "" : ",\n") + line;
  }
  return steps.empty() ? "" : "{\"steps\": [\n" + steps + "\n]}";
}

std::string Join(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Empty when `s` loads as what it shows, else why not.
std::string Check(const Snippet& s) {
  const std::string asFile = s.where + ".json";
  JsonParseResult parsed = ParseJson(s.text);
  if (!parsed.ok()) {
    std::string script = StepLinesAsScript(s.text);
    if (script.empty()) return "not JSON, nor lines of script steps: " + parsed.error;
    app::Script out;
    std::string error;
    return app::Script::Parse(script, s.where, out, error) ? "" : error;
  }
  const Value& v = parsed.value;
  if (!v.isObject()) return "not a JSON object";
  if (v.find("objects")) return Join(SceneFiles::ValidateText(asFile, s.text));
  if (v.find("template"))
    return Join(
        SceneFiles::ValidateText(asFile, "{\"name\": \"Doc\", \"objects\": [" + s.text + "]}"));
  if (v.find("steps") || v.find("at")) {
    std::string script = v.find("at") ? "{\"steps\": [" + s.text + "]}" : s.text;
    app::Script out;
    std::string error;
    return app::Script::Parse(script, s.where, out, error) ? "" : error;
  }
  if (v.find("input")) {
    fs::path file = fs::temp_directory_path() / "worksite_doc_key_table.json";
    std::ofstream(file) << s.text;
    bool ok = KeyButtons::LoadTable(file.string());
    fs::remove(file);
    return ok ? "" : "the key table does not load (see the log)";
  }
  if (v.find("Adsequence")) {
    AllGamesData data;
    std::string error;
    return JsonUtility::FromJson(s.text, data, error) ? "" : error;
  }
  if (v.find("name")) return Join(SceneFiles::ValidateText(asFile, s.text));
  return "a kind of example this test does not know; add a rule for it";
}

}  // namespace

TEST(DocSnippets, EveryJsonBlockLoadsAsWhatItShows) {
  Engine::Reset();
  SceneFiles::Install();
  app::RegisterInputActions();  // click, press, key ... as the runner has them
  Assets::SetRoot("");
  std::vector<Snippet> blocks = AllBlocks();
  // The scene format page alone has five examples; finding none means the walk is broken.
  ASSERT_GE(blocks.size(), 20u);
  for (const Snippet& s : blocks) {
    SCOPED_TRACE(s.where);
    EXPECT_EQ(Check(s), "") << s.text;
  }
  Engine::Reset();
}
