/*
 * Runs two command-line tools for ad sequences. The caller asks IsAdsCommand first and then
 * RunAdsCommand, which drops the program name and hands the rest to one command. ads-json reads a
 * data file and has the generator component turn it into the remote file's text; ads-plan takes
 * sequences from such a file or from the settings, collects the networks assumed to be loaded, and
 * prints the planned requests. Both read game data through the same helper, write results to the
 * given output stream and report failures on the error stream with an exit code.
 */
#include "app/AdsCommands.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "ads/AdsPlan.h"
#include "ads/AllGamesData.h"
#include "ads/JsonGenerator.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"

namespace ws::app {

namespace {

// Exit codes: 1 means the generator produced no text; 2 covers bad arguments, unreadable or
// malformed input and a failed write.
constexpr int kOk = 0, kNothing = 1, kBadSetup = 2;

// Reads the bytes unchanged. Only a failure to open returns false; an empty file gives an empty
// text and is left for the parser to judge.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

bool ReadGamesData(const std::string& path, AllGamesData& data, std::ostream& err) {
  std::string text, error;
  if (!ReadFile(path, text)) {
    err << "worksite: cannot read " << path << "\n";
    return false;
  }
  if (!JsonUtility::FromJson(text, data, error)) {
    err << "worksite: " << path << ": " << error << "\n";
    return false;
  }
  return true;
}

int AdsJson(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::string config, outFile;
  CLI::App cli{"Writes the remote ad-sequence file for the sequences and games in FILE",
               "worksite ads-json"};
  cli.add_option("--config", config,
                 "The file's data: {\"Adsequence\": [...], \"AllBundleIds\": [...]}")
      ->required();
  cli.add_option("--out", outFile, "Write the text to this file instead of the standard output");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports a help request by throwing, with exit code 0; that case prints the help
    // and ends as a success, not as a bad setup.
    if (e.get_exit_code() == 0) return cli.exit(e);
    err << "worksite ads-json: " << e.what() << "\n";
    return kBadSetup;
  }
  AllGamesData data;
  if (!ReadGamesData(config, data, err)) return kBadSetup;

  // The generator component writes the text, as it does in the scene.
  SceneManager::CreateScene("AdsJson");
  // The component needs an object to live on, and the object a scene, so the scene is created
  // first.
  auto* generator = GameObject::Create("JsonGenerator")->AddComponent<JsonGenerator>();
  generator->GamesList = std::move(data);
  generator->GenerateJson();
  if (generator->JsonString.empty()) return kNothing;  // the generator logged why

  if (outFile.empty()) {
    // The standard output gets a closing newline; a file gets exactly the generated text.
    out << generator->JsonString << "\n";
    return kOk;
  }
  std::ofstream file(outFile, std::ios::binary | std::ios::trunc);
  file << generator->JsonString;
  // Flushing forces buffered bytes out, so a write error shows up here. A file that could not be
  // opened leaves the stream failed and is caught by the same test.
  if (!file.flush()) {
    err << "worksite ads-json: cannot write " << outFile << "\n";
    return kBadSetup;
  }
  return kOk;
}

int AdsPlan(int argc, char** argv, std::ostream& out, std::ostream& err) {
  int requests = 0;
  std::string file, bundleId;
  CLI::App cli{"Prints what the next requests of ad sequences 0 and 1 would show",
               "worksite ads-plan"};
  cli.add_option("--requests", requests, "How many requests of each sequence")
      ->required()
      ->check(CLI::Range(1, 10000));
  cli.add_option("--file", file, "A remote sequence file (default: the configured sequences)");
  cli.add_option("--bundle-id", bundleId,
                 "Whose game the file is checked for (default: the configured one)");
  // One assumed fill: the option's name, the network it stands for, its help text and whether it
  // was given.
  struct Flag {
    const char* name;
    AdNetwork network;
    const char* help;
    bool on = false;
  };
  Flag flags[] = {
      {"--admob-interstitial", AdNetwork::ADMOBINTERSTITIAL, "an AdMob interstitial is loaded"},
      {"--admob-house", AdNetwork::ADMOBHOUSEINTERSTITIAL, "an AdMob house interstitial is loaded"},
      {"--admob-rewarded", AdNetwork::ADMOBREWARDEDVIDEO, "an AdMob rewarded video is loaded"},
      {"--orvo-video", AdNetwork::OrvoVideo, "the engine video ads' \"video\" placement is ready"},
      {"--orvo-rewarded", AdNetwork::OrvoRewardedVideo, "its \"rewardedVideo\" placement is ready"},
      {"--mobvista-interstitial", AdNetwork::MobvistaINTERSTITIAL,
       "a MobVista interstitial is loaded"},
      {"--mobvista-rewarded", AdNetwork::MobvistaRewarded, "a MobVista rewarded video is loaded"},
  };
  bool all = false;
  // The parser keeps a reference to each flag's on member and fills it during parse, so the array
  // must stay in place until then.
  for (Flag& f : flags) cli.add_flag(f.name, f.on, f.help);
  cli.add_flag("--all-loaded", all, "every network has an ad loaded");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return cli.exit(e);
    err << "worksite ads-plan: " << e.what() << "\n";
    return kBadSetup;
  }
  std::set<AdNetwork> loaded;
  for (const Flag& f : flags)
    if (f.on || all) loaded.insert(f.network);

  std::vector<AdSequence> sequences;
  if (!file.empty()) {
    AllGamesData data;
    if (!ReadGamesData(file, data, err)) return kBadSetup;
    // The identifier matters only with a file; the configured sequences are planned without any
    // such check.
    const std::string id = bundleId.empty() ? Application::bundleIdentifier() : bundleId;
    bool applies = false;
    // This result only words the printed line: the file's sequences are planned even when it does
    // not list the identifier.
    for (const std::string& listed : data.AllBundleIds) applies |= listed == id;
    out << "file " << file << ": " << data.AllBundleIds.size() << " bundle identifiers; "
        << (applies ? "applies to " : "does not apply to ") << id << "\n";
    sequences = std::move(data.Adsequence);
  } else {
    // A missing setting reads as an empty list, which parses and yields no sequences instead of an
    // error.
    const std::string text = Settings::GetString("PelmoSdk.adSequences", "[]");
    JsonParseResult parsed = ParseJson(text);
    std::string error;
    // Decoding is tried only after a successful parse, so the message below picks the parser's
    // error or the decoder's, whichever step failed.
    if (!parsed.ok() ||
        !ValueCodec<std::vector<AdSequence>>::From(parsed.value, sequences, nullptr, error)) {
      err << "worksite ads-plan: configuration PelmoSdk.adSequences: "
          << (parsed.ok() ? error : parsed.error) << "\n";
      return kBadSetup;
    }
    out << "configured sequences (PelmoSdk.adSequences)\n";
  }
  std::string loadedText;
  // The set orders networks by enum value and drops repeats, so the printed order does not follow
  // the order of the options.
  for (AdNetwork n : loaded) loadedText += (loadedText.empty() ? "" : ", ") + AdNetworkName(n);
  out << "loaded: " << (loadedText.empty() ? "none" : loadedText)
      << " (EMPTY and PELMOINTERSTITIAL always count as shown)\n";
  // The rules log their lines as the game would; the plan is what this prints.
  Log::SetEchoToStderr(false);
  out << FormatPlan(sequences, requests, loaded);
  return kOk;
}

}  // namespace

bool IsAdsCommand(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string_view command = argv[1];
  return command == "ads-json" || command == "ads-plan";
}

// Call only after IsAdsCommand has returned true: argv[1] is read without a check, and a name
// other than ads-json runs ads-plan. Shifting by one puts the command name where the parser
// expects the program name, so "worksite ads-plan --requests 5" arrives with argc 3 instead of 4.
int RunAdsCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const std::string_view command = argv[1];
  // The command's own options follow its name.
  if (command == "ads-json") return AdsJson(argc - 1, argv + 1, out, err);
  return AdsPlan(argc - 1, argv + 1, out, err);
}

}  // namespace ws::app
