/*
 * Turns a JSON scenario into a time-ordered list of checked steps, then carries the steps out as
 * the run's clock reaches them. Parsing matches each step to one action, either from the built-in
 * table here or registered with ScriptActions, and rejects bad keys and values up front, so the
 * run functions read the step body without testing it again. The runner keeps one cursor into the
 * sorted steps: those that need no scene can go first, due ones follow as time advances, and
 * expectations still ahead of the cursor at the end are reported as failures. A failed step adds a
 * line to the output and the failure list and does not stop later steps.
 */
#include "app/ScenarioScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/Dump.h"
#include "app/Expectation.h"
#include "app/FieldPath.h"
#include "app/ScriptTarget.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/SaveStore.h"
#include "platform/core/ScriptActions.h"
#include "platform/core/TextForms.h"

namespace ws::app {

namespace {

// ---------------------------------------------------------------- step access
const Value* Get(const Value& body, std::string_view key) { return body.find(key); }

// A missing key and a value that is not text both give an empty string. The check functions have
// already refused wrong kinds, so at run time an empty result means the optional key was left out.
std::string Text(const Value& body, std::string_view key) {
  const Value* v = body.find(key);
  return v && v->isString() ? v->asString() : std::string();
}

// An absent key fails only when required, but a key that is present must hold non-empty text
// either way, so "component": "" is refused instead of passing for no component.
bool CheckString(const Value& body, std::string_view key, bool required, std::string& error) {
  const Value* v = body.find(key);
  // The comma stores the message and then yields false, which is how failures are returned
  // throughout this code.
  if (!v) return required ? (error = "needs \"" + std::string(key) + "\"", false) : true;
  if (!v->isString() || v->asString().empty())
    return error = "\"" + std::string(key) + "\" must be a non-empty text", false;
  return true;
}

// Absence passes, so callers treat the key as optional or pair this with CheckOneOf to demand it.
bool CheckBool(const Value& body, std::string_view key, std::string& error) {
  const Value* v = body.find(key);
  if (v && !v->isBool()) return error = "\"" + std::string(key) + "\" must be true or false", false;
  return true;
}

// The parsed path is thrown away: parsing here makes a malformed field stop the script from
// loading, and RunSet and RunExpect parse the same text again when the step runs.
bool CheckFieldPath(const Value& body, std::string& error) {
  if (!CheckString(body, "field", true, error)) return false;
  FieldPath p;
  return FieldPath::Parse(Text(body, "field"), p, error);
}

// Exactly one of `keys` is present.
bool CheckOneOf(const Value& body, std::initializer_list<const char*> keys, std::string& error) {
  // Counts how many of the keys are present while building the quoted list for the message. None
  // and two fail alike: a step with both "equals" and "near" gives n = 2 and is refused.
  int n = 0;
  std::string list;
  for (const char* k : keys) {
    n += body.find(k) ? 1 : 0;
    list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
  }
  if (n != 1) return error = "needs exactly one of " + list, false;
  return true;
}

// Takes the result of find directly, so null is accepted and gives false. 2.5 and -1 are refused,
// 0 is allowed.
bool IsCount(const Value* v) { return v && v->isNumber() && v->isInt() && v->asInt() >= 0; }

// ---------------------------------------------------------------- the actions
struct StepRun {
  // A reference, not a copy: the step has to outlive the StepRun, which exists only for the length
  // of one ScriptRunner::Run call.
  const ScriptStep& step;
  std::ostream& out;
  std::string what;  // how the failure line names the step
};

// One row of the action table. The check function runs while the script is parsed and the run
// function when the step is due; run may rely on everything check enforced, so loosening a check
// means revisiting its run function.
struct BuiltIn {
  const char* name;
  std::vector<std::string> keys;  // besides "at" and the action's own key
  // Steps with this set add to the expectation count, and they count as failures if the run ends
  // before reaching them.
  bool expectation;
  bool (*check)(const Value& body, std::string& error);
  bool (*run)(StepRun& r, std::string& error);
  // Asked per step, because for some actions the answer depends on the target. It decides whether
  // RunBeforeLoad may carry out the step.
  bool (*needsNoScene)(const Value& body);
};

bool Never(const Value&) { return false; }
bool Always(const Value&) { return true; }
// @static and @time can be set up before any scene exists.
bool PseudoTarget(const Value& body) {
  // The value of the action key is the target, so the first of these keys that holds text settles
  // the answer. A scene path such as "/Level1" gives false.
  for (const char* a : {"call", "set", "expect", "dump"})
    if (const Value* t = body.find(a); t && t->isString())
      return t->asString() == "@static" || t->asString() == "@time";
  return false;
}

// "/Level1/MissionAI MissionAI.count", as the step wrote it.
std::string Where(const Value& body, std::string_view action, std::string_view member) {
  // With no component, a member is shown as belonging to GameObject: target "/Level1" and field
  // "x" give "/Level1 GameObject.x". Targets starting with "@" get no such filler, and without a
  // member only the target and any component are shown.
  std::string s = Text(body, action);
  std::string c = Text(body, "component");
  if (c.empty() && !s.starts_with("@") && !member.empty()) c = "GameObject";
  if (!c.empty()) s += " " + c;
  if (!member.empty()) s += "." + std::string(member);
  return s;
}

// The target text sits under the action's own key, so one lookup by action name serves call, set
// and expect alike.
bool ResolveFor(const StepRun& r, ScriptTarget& t, std::string& error) {
  return ScriptTarget::Resolve(Text(r.step.body, r.step.action), Text(r.step.body, "component"), t,
                               error);
}

// ---- call / set / expect
bool CheckCall(const Value& b, std::string& e) {
  // "arg" is not checked here since it is optional and may be of any kind.
  return CheckString(b, "call", true, e) && CheckString(b, "component", false, e) &&
         CheckString(b, "op", true, e);
}
bool RunCall(StepRun& r, std::string& error) {
  // The name is set before anything can fail, so an early return still leaves a useful label for
  // the failure line.
  r.what = "call " + Where(r.step.body, "call", Text(r.step.body, "op"));
  ScriptTarget t;
  if (!ResolveFor(r, t, error)) return false;
  // Get returns null when the step has no "arg", and that null is what Call receives.
  return t.Call(Text(r.step.body, "op"), Get(r.step.body, "arg"), error);
}

bool CheckSet(const Value& b, std::string& e) {
  if (!CheckString(b, "set", true, e) || !CheckString(b, "component", false, e) ||
      !CheckFieldPath(b, e))
    return false;
  // Only the presence of the key is tested, as which kinds fit depends on the field, known once
  // the target is resolved.
  if (!b.find("value")) return e = "needs \"value\"", false;
  return true;
}
bool RunSet(StepRun& r, std::string& error) {
  r.what = "set " + Where(r.step.body, "set", Text(r.step.body, "field"));
  ScriptTarget t;
  FieldPath p;
  if (!ResolveFor(r, t, error) || !FieldPath::Parse(Text(r.step.body, "field"), p, error))
    return false;
  // Dereferencing is sound because CheckSet refused any step without "value".
  return t.Write(p, *Get(r.step.body, "value"), error);
}

// Requires a target, a field and exactly one comparison. "is" and "oneShot" must be booleans when
// present, which lets RunExpect call asBool on them directly.
bool CheckExpect(const Value& b, std::string& e) {
  if (!CheckString(b, "expect", true, e) || !CheckString(b, "component", false, e) ||
      !CheckFieldPath(b, e) || !CheckOneOf(b, {"equals", "near", "contains", "is"}, e) ||
      !CheckBool(b, "is", e) || !CheckBool(b, "oneShot", e))
    return false;
  if (const Value* near = b.find("near");
      near && !near->isNumber() && !near->isArray() && !near->isObject())
    return e = "\"near\" must be a number or a list of numbers", false;
  // A tolerance without "near" would have no effect, so it is an error instead of being ignored.
  if (const Value* tol = b.find("tol")) {
    if (!b.find("near")) return e = "\"tol\" goes with \"near\"", false;
    if (!tol->isNumber() || tol->asNumber() < 0) return e = "\"tol\" must be a number >= 0", false;
  }
  return true;
}
// Reads the field once, compares it in the one way the step names, and on a mismatch builds a
// message with both the expected and the actual value. A target or path that cannot be resolved or
// read fails the step with that error instead.
bool RunExpect(StepRun& r, std::string& error) {
  const Value& b = r.step.body;
  r.what = Where(b, "expect", Text(b, "field"));
  ScriptTarget t;
  FieldPath p;
  Value got;
  if (!ResolveFor(r, t, error) || !FieldPath::Parse(Text(b, "field"), p, error)) return false;
  const Value* oneShot = b.find("oneShot");
  if (!t.Read(p, oneShot && oneShot->asBool(), got, error)) return false;
  bool ok = false;
  std::string expected;
  // CheckOneOf let exactly one of the four comparison keys through, so one branch is taken and the
  // order of the tests does not matter.
  if (const Value* v = b.find("equals")) {
    ok = ScriptEquals(got, *v, t.EnumNamesOf(p));
    expected = Describe(*v);
  } else if (const Value* v = b.find("near")) {
    const Value* tolValue = b.find("tol");
    // Without "tol" the tolerance is 0.0001, and the failure text states whichever value was used.
    double tol = tolValue ? tolValue->asNumber() : 1e-4;
    ok = ScriptNear(got, *v, tol);
    expected = Describe(*v) + " within " + FormatDouble(tol);
  } else if (const Value* v = b.find("contains")) {
    ok = ScriptContains(got, *v);
    expected = (got.isString() ? "a text containing " : "a list containing ") + Describe(*v);
  } else if (const Value* v = b.find("is")) {
    // Compares truthiness, not the value itself, so "is": false passes for whatever Truthy treats
    // as false.
    ok = Truthy(got) == v->asBool();
    expected = v->asBool() ? "a true value" : "a false value";
  }
  if (!ok) error = "expected " + expected + ", got " + Describe(got);
  return ok;
}

// ---- log entries and opened links
bool CheckMatchCount(const Value& b, const char* action, std::string& e) {
  // Shared by expect_log and expect_url, which differ only in the key that holds the pattern. The
  // mode parsed into m is dropped; RunMatchCount parses it again.
  if (!CheckString(b, action, true, e)) return false;
  TextMatch m;
  if (const Value* match = b.find("match");
      match && (!match->isString() || !ParseTextMatch(match->asString(), m)))
    return e = "\"match\" must be \"exact\", \"prefix\" or \"contains\"", false;
  if (const Value* count = b.find("count"); count && !IsCount(count))
    return e = "\"count\" must be a whole number >= 0", false;
  return true;
}
bool CheckLog(const Value& b, std::string& e) { return CheckMatchCount(b, "expect_log", e); }
bool CheckUrl(const Value& b, std::string& e) { return CheckMatchCount(b, "expect_url", e); }

// A template because the log passes a vector of views built on the spot while the opened links
// come in Application's own container; each element only has to suit TextMatches.
template <class Texts>
bool RunMatchCount(StepRun& r, const char* noun, const Texts& texts, std::string& error) {
  const Value& b = r.step.body;
  const std::string pattern = Text(b, r.step.action);
  TextMatch how = TextMatch::Exact;
  // The result can be ignored because CheckMatchCount accepted the same text. Without "match" the
  // mode stays Exact.
  if (const Value* m = b.find("match")) ParseTextMatch(m->asString(), how);
  r.what = std::string(noun) + " " + Describe(Value(pattern));
  if (how != TextMatch::Exact) r.what += " (" + std::string(TextMatchName(how)) + ")";
  int n = 0;
  for (const auto& t : texts) n += TextMatches(t, pattern, how) ? 1 : 0;
  const Value* count = b.find("count");
  // With "count" the number of matches must be equal, so "count": 0 asserts that nothing matched.
  // Without it one match is enough: 3 matches pass with no count but fail "count": 2 with
  // "expected 2 entries, got 3".
  const bool ok = count ? n == count->asInt() : n > 0;
  if (!ok) {
    auto entries = [&](int64_t k) { return std::to_string(k) + (k == 1 ? " entry" : " entries"); };
    error = "expected " + (count ? entries(count->asInt()) : "at least " + entries(1)) + ", got " +
            std::to_string(n);
  }
  return ok;
}
bool RunLog(StepRun& r, std::string& error) {
  // Matches against all that Log::History() returns at this moment, not just entries added since
  // the previous step.
  std::vector<std::string_view> texts;
  for (const LogEntry& e : Log::History()) texts.push_back(e.text);
  return RunMatchCount(r, "log", texts, error);
}
bool RunUrl(StepRun& r, std::string& error) {
  return RunMatchCount(r, "url", Application::openedUrls(), error);
}

// ---- save files
bool CheckFile(const Value& b, std::string& e) {
  // "exists" counts as one of the three alternatives, so it cannot be combined with a content
  // test.
  if (!CheckString(b, "expect_file", true, e) ||
      !CheckOneOf(b, {"equals", "contains", "exists"}, e) || !CheckBool(b, "exists", e))
    return false;
  for (const char* k : {"equals", "contains"})
    if (const Value* v = b.find(k); v && !v->isString())
      return e = "\"" + std::string(k) + "\" must be a text", false;
  return true;
}
bool RunFile(StepRun& r, std::string& error) {
  const Value& b = r.step.body;
  const std::string id = Text(b, "expect_file");
  r.what = "file " + id;
  // Read the file directly: SaveStore::Read would log a warning for a missing record,
  // which later expect_log steps would count.
  const std::string path = SaveStore::PathOf(id);
  // An empty path is how an identifier that cannot name a save shows up, and it fails the step
  // even for "exists": false.
  if (path.empty()) return error = "\"" + id + "\" is not a valid save identifier", false;
  // Binary mode keeps line endings as stored, so "equals" compares the exact bytes.
  std::ifstream in(path, std::ios::binary);
  // Stays unset when the file cannot be opened, which keeps a missing file apart from an empty
  // one: "equals": "" passes for an empty file and fails with "got no file" for a missing one.
  std::optional<std::string> text;
  if (in) text = std::string(std::istreambuf_iterator<char>(in), {});
  const std::string got = text ? Describe(Value(*text)) : "no file";
  if (const Value* exists = b.find("exists")) {
    // Passes when presence agrees with the wish, so "exists": false succeeds when there is no file
    // and otherwise reports the content found.
    if (text.has_value() == exists->asBool()) return true;
    return error = exists->asBool() ? "expected a file, got none" : "expected no file, got " + got,
           false;
  }
  if (const Value* v = b.find("equals")) {
    if (text && *text == v->asString()) return true;
    return error = "expected " + Describe(*v) + ", got " + got, false;
  }
  const Value* v = b.find("contains");
  if (text && text->find(v->asString()) != std::string::npos) return true;
  return error = "expected a text containing " + Describe(*v) + ", got " + got, false;
}

// ---- preferences
bool IsPrefValue(const Value* v) { return v && (v->isString() || (v->isNumber() && v->isInt())); }
// Preferences hold ints or texts, so fractions, booleans and lists are refused while parsing.
bool CheckSetPref(const Value& b, std::string& e) {
  if (!CheckString(b, "set_pref", true, e)) return false;
  if (!IsPrefValue(b.find("value"))) return e = "\"value\" must be a whole number or a text", false;
  return true;
}
bool RunSetPref(StepRun& r, std::string&) {
  const Value& b = r.step.body;
  const std::string key = Text(b, "set_pref");
  r.what = "set_pref " + key;
  const Value& v = *b.find("value");
  // Whole numbers in a script are 64-bit but a preference takes an int, so larger ones are clamped
  // instead of wrapping: 3000000000 is stored as 2147483647.
  if (v.isString())
    Preferences::SetString(key, v.asString());
  else
    Preferences::SetInt(key,
                        static_cast<int>(std::clamp<int64_t>(v.asInt(), INT32_MIN, INT32_MAX)));
  return true;
}

bool CheckExpectPref(const Value& b, std::string& e) {
  if (!CheckString(b, "expect_pref", true, e) || !CheckOneOf(b, {"equals", "exists"}, e) ||
      !CheckBool(b, "exists", e))
    return false;
  if (const Value* v = b.find("equals"); v && !IsPrefValue(v))
    return e = "\"equals\" must be a whole number or a text", false;
  return true;
}
bool RunExpectPref(StepRun& r, std::string& error) {
  const Value& b = r.step.body;
  const std::string key = Text(b, "expect_pref");
  r.what = "pref " + key;
  Value got;  // null when the key is not there
  if (Preferences::HasKey(key)) {
    // A key holds an int or a text; GetString on an int key gives the default.
    static const std::string kNotText = "\x01not a text\x01";
    // Getting the marker back means the key holds an int, which is then read with GetInt. The
    // marker's control characters keep it from colliding with ordinary text, and a stored empty
    // text still counts as text.
    std::string s = Preferences::GetString(key, kNotText);
    got = s == kNotText ? Value(Preferences::GetInt(key)) : Value(s);
  }
  if (const Value* exists = b.find("exists")) {
    if (!got.isNull() == exists->asBool()) return true;
    return error = exists->asBool() ? "expected the key to be set, got none"
                                    : "expected no key, got " + Describe(got),
           false;
  }
  const Value& want = *b.find("equals");
  // A missing key leaves got null and fails here, with "no key" in the message. "equals" is
  // present because the "exists" case has returned by now.
  if (!got.isNull() && got == want) return true;
  return error =
             "expected " + Describe(want) + ", got " + (got.isNull() ? "no key" : Describe(got)),
         false;
}

// ---- dump, quit
bool CheckDump(const Value& b, std::string& e) {
  return CheckString(b, "dump", true, e) && CheckString(b, "component", false, e);
}
bool RunDump(StepRun& r, std::string& error) {
  const Value& b = r.step.body;
  const std::string target = Text(b, "dump");
  const std::string component = Text(b, "component");
  r.what = "dump " + Where(b, "dump", "");
  // The heading is written before the target is looked up, so a dump that fails still leaves its
  // heading in the output, followed by the failure line.
  r.out << "dump at " << FormatDouble(r.step.at) << "s: " << Where(b, "dump", "") << "\n";
  ScriptTarget t;
  // A plain object path prints that object through DumpHierarchy. Naming a component or an "@"
  // target goes through ScriptTarget and prints just that target.
  if (component.empty() && !target.starts_with("@")) {
    GameObject* go = ScriptActions::FindTarget(target);
    if (!go) return error = ScriptActions::MissingTarget(target), false;
    DumpHierarchy(r.out, *go);
    return true;
  }
  if (!ScriptTarget::Resolve(target, component, t, error)) return false;
  DumpTarget(r.out, t);
  return true;
}

bool CheckQuit(const Value&, std::string&) { return true; }
bool RunQuit(StepRun& r, std::string&) {
  r.what = "quit";
  Application::Quit();
  return true;
}

// Built on first use and not changed afterwards, so pointers from FindBuiltIn stay valid until the
// program exits. A new row needs its values in the field order of BuiltIn, and its key list must
// name every option its check function reads, or CheckStep refuses that option first.
const std::vector<BuiltIn>& BuiltIns() {
  static const std::vector<BuiltIn> actions = {
      {"call", {"component", "op", "arg"}, false, CheckCall, RunCall, PseudoTarget},
      {"set", {"component", "field", "value"}, false, CheckSet, RunSet, PseudoTarget},
      {"expect",
       {"component", "field", "equals", "near", "tol", "contains", "is", "oneShot"},
       true,
       CheckExpect,
       RunExpect,
       PseudoTarget},
      {"expect_log", {"match", "count"}, true, CheckLog, RunLog, Never},
      {"expect_url", {"match", "count"}, true, CheckUrl, RunUrl, Never},
      {"expect_file", {"equals", "contains", "exists"}, true, CheckFile, RunFile, Always},
      {"set_pref", {"value"}, false, CheckSetPref, RunSetPref, Always},
      {"expect_pref", {"equals", "exists"}, true, CheckExpectPref, RunExpectPref, Always},
      {"dump", {"component"}, false, CheckDump, RunDump, Never},
      {"quit", {}, false, CheckQuit, RunQuit, Never},
  };
  return actions;
}

// Null means the name is not built in, which callers take as a sign to look in ScriptActions.
const BuiltIn* FindBuiltIn(std::string_view name) {
  for (const BuiltIn& a : BuiltIns())
    if (name == a.name) return &a;
  return nullptr;
}

// Lets a script carry notes as ordinary JSON keys, such as "// why", both in the document and in a
// step.
bool IsComment(std::string_view key) { return key.starts_with("//"); }

std::string Join(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// The action of a step and the keys it allows, checked.
bool CheckStep(const Value& body, std::string& action, std::string& error) {
  std::vector<std::string> found;
  // Each key that names an action is collected, so that zero and several can be told apart and the
  // message can list the clashing ones.
  for (const auto& [key, v] : body.asObject())
    if (FindBuiltIn(key) || ScriptActions::Find(key)) found.push_back(key);
  if (found.empty()) return error = "no action (one of: " + Join(ScriptActionNames()) + ")", false;
  if (found.size() > 1) return error = "more than one action: " + Join(found), false;
  action = found[0];
  const BuiltIn* builtIn = FindBuiltIn(action);
  // Find cannot give null here: a name reaches this point only if one of the two lookups in the
  // loop above found it.
  const std::vector<std::string>& keys =
      builtIn ? builtIn->keys : ScriptActions::Find(action)->keys;
  for (const auto& [key, v] : body.asObject()) {
    if (key == "at" || key == action || IsComment(key)) continue;
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      return error = "unknown key \"" + key + "\" for " + action +
                     (keys.empty() ? " (it takes none)" : " (it takes: " + Join(keys) + ")"),
             false;
  }
  // Built-in actions also have their values checked. For registered ones only the key names are
  // checked here, and their handler gets the values as written.
  if (builtIn && !builtIn->check(body, error)) return error = action + " " + error, false;
  return true;
}

}  // namespace

// Built-in names come first, and a registered action of the same name is left out, matching
// ScriptRunner::Run, where the built-in one wins.
std::vector<std::string> ScriptActionNames() {
  std::vector<std::string> names;
  for (const BuiltIn& a : BuiltIns()) names.push_back(a.name);
  for (const std::string& n : ScriptActions::Names())
    if (!FindBuiltIn(n)) names.push_back(n);
  return names;
}

bool Script::Parse(std::string_view text, const std::string& file, Script& out,
                   std::string& error) {
  // Clears whatever the caller passed in. After a failure out may hold the steps accepted before
  // the bad one, so it is usable only when the result is true.
  out = Script{};
  out.file = file;
  JsonParseResult parsed = ParseJson(text);
  if (!parsed.ok()) return error = file + ": " + parsed.error, false;
  const Value& doc = parsed.value;
  const Value* steps = doc.isObject() ? doc.find("steps") : nullptr;
  if (!steps || !steps->isArray()) return error = file + ": expected {\"steps\": [...]}", false;
  for (const auto& [key, v] : doc.asObject())
    if (key != "steps" && !IsComment(key))
      return error = file + ": unknown key \"" + key + "\"", false;
  for (size_t i = 0; i < steps->size(); ++i) {
    const Value& body = steps->asArray()[i];
    ScriptStep step;
    // Counted from 1 in file order and kept through the sort below, so messages point at the
    // step's place in the file, not in the timeline.
    step.number = static_cast<int>(i) + 1;
    auto fail = [&](const std::string& what) {
      error = file + ": step " + std::to_string(step.number) + ": " + what;
      return false;
    };
    if (!body.isObject())
      return fail("expected an object, got " + std::string(Value::KindName(body.kind())));
    const Value* at = body.find("at");
    // Refusing negative times means that 0 is the earliest a step can have, which RunBeforeLoad
    // relies on.
    if (!at || !at->isNumber() || at->asNumber() < 0)
      return fail("needs \"at\", a number of seconds >= 0");
    step.at = at->asNumber();
    std::string why;
    if (!CheckStep(body, step.action, why)) return fail(why);
    step.body = body;
    out.steps.push_back(std::move(step));
  }
  // Must be stable: steps with equal times run in the order they were written. Times 2, 0, 2 for
  // steps 1, 2, 3 become the order 2, 1, 3, so a set followed by an expect at the same second
  // keeps working.
  std::stable_sort(out.steps.begin(), out.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
  return true;
}

// The path doubles as the file name in messages, so read errors and parse errors both start with
// it.
bool Script::Load(const std::string& path, Script& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = path + ": cannot read the file", false;
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, out, error);
}

// Takes over the script, but the stream remains the caller's and has to outlive the runner.
ScriptRunner::ScriptRunner(Script script, std::ostream& out)
    : script_(std::move(script)), out_(out) {}

void ScriptRunner::Run(const ScriptStep& step) {
  // Counts attempts, so failed steps are included.
  ++stepsRun_;
  std::string error;
  bool ok = false;
  // Starts as the bare action name because r.what is copied only after run returns. If run throws,
  // the failure line falls back to this name.
  std::string what = step.action;
  // A game operation that throws fails its step; the run goes on.
  try {
    if (const BuiltIn* b = FindBuiltIn(step.action)) {
      expectations_ += b->expectation ? 1 : 0;
      StepRun r{step, out_, {}};
      ok = b->run(r, error);
      what = r.what;
    } else {
      const ScriptActions::Action* a = ScriptActions::Find(step.action);
      // The key is present because CheckStep took the action name from this same body.
      const Value& arg = *step.body.find(step.action);
      what = step.action + " " + (arg.isString() ? arg.asString() : Describe(arg));
      // The action was registered when the script was parsed but is looked up again now, so it may
      // be gone; the null test turns that into a failed step.
      ok = a && a->handler(arg, step.body, error);
      if (!a) error = "the action is no longer registered";
    }
  } catch (const std::exception& e) {
    ok = false;
    error = std::string("threw: ") + e.what();
  }
  if (ok) return;
  std::string line = "FAILED at " + FormatDouble(step.at) + "s: " + what + ": " + error;
  // Flushed at once so the line is out even if the run ends abruptly afterwards.
  out_ << line << "\n" << std::flush;
  failures_.push_back(std::move(line));
}

// Carries out the leading steps at time 0 that work without a scene and stops at the first that
// does not qualify, which preserves script order. With set_pref, dump, set_pref all at 0, only the
// first runs here; the other two wait for RunDue.
void ScriptRunner::RunBeforeLoad() {
  while (!finished()) {
    const ScriptStep& s = script_.steps[next_];
    const BuiltIn* b = FindBuiltIn(s.action);
    if (s.at > 0 || !b || !b->needsNoScene(s.body)) break;
    ++next_;
    Run(s);
  }
}

// Runs every step due by now, in order, so a long frame can take several: a jump from 0 to 0.5 s
// carries out steps at 0.1 and 0.4 in the same call.
void ScriptRunner::RunDue(double now) {
  // Frame times add up in floats: a step at 1 s is due after 60 frames of 1/60 s.
  constexpr double kSlack = 1e-6;
  while (!finished() && script_.steps[next_].at <= now + kSlack) Run(script_.steps[next_++]);
}

void ScriptRunner::ReportUnreached(const std::string& why) {
  // Moves the cursor to the end, so a second call reports nothing more.
  for (; next_ < script_.steps.size(); ++next_) {
    const ScriptStep& s = script_.steps[next_];
    const BuiltIn* b = FindBuiltIn(s.action);
    // Unreached steps that are not expectations are passed over silently, since they assert
    // nothing.
    if (!b || !b->expectation) continue;
    // Run did not get to count these expectations, so they are added here to keep the total in
    // step with the failures.
    ++expectations_;
    std::string line = "FAILED at " + FormatDouble(s.at) + "s: step " + std::to_string(s.number) +
                       " (" + s.action + ") not reached: " + why;
    out_ << line << "\n";
    failures_.push_back(std::move(line));
  }
}

}  // namespace ws::app
