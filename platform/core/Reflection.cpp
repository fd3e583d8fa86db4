/*
 * Runtime type information and the conversions between live objects and Value data. Types() holds
 * the registered TypeInfo records by name, and their field and operation lists drive the rest. The
 * reflect helpers turn Values into floats, object pointers, events and records, and write events
 * and records back. Readers that fail return false or null with the reason in err, and their
 * callers put the field name or call number in front. The functions at the end use the same field
 * flags to find components whose settings are incomplete.
 */
#include "platform/core/Reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace ws {

// ---------------------------------------------------------------- registry
namespace {
// A local static is built on first use, so registration from other files' static initialisers
// works in whatever order they run.
std::map<std::string, TypeInfo, std::less<>>& Types() {
  static std::map<std::string, TypeInfo, std::less<>> types;
  return types;
}
}  // namespace

// Adding a name again overwrites the record in place. Map nodes do not move, so pointers given out
// by Find and All stay valid as more types are added.
void TypeRegistry::Add(const TypeInfo& type) { Types()[type.name] = type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  // These two names are answered before the map is searched, so they are found without being
  // registered; All lists only what is in the map.
  if (name == "GameObject") return &Of<GameObject>();
  if (name == "Transform") return &Of<Transform>();
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : Types()) out.push_back(&t);
  return out;
}

// ---------------------------------------------------------------- enums
EnumTable EnumTable::Parse(std::string_view list) {
  // Values count up from 0 and an explicit one restarts the count: "A, B = 5, C" gives A 0, B 5
  // and C 6.
  EnumTable t;
  int next = 0;
  auto trim = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t'))
      s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t'))
      s.remove_suffix(1);
    return s;
  };
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = trim(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    if (item.empty()) continue;
    if (size_t eq = item.find('='); eq != std::string_view::npos) {
      std::string num(trim(item.substr(eq + 1)));
      // Base 0 reads the C prefixes: 0x10 is 16 and 010 is 8.
      next = static_cast<int>(std::strtol(num.c_str(), nullptr, 0));
      item = trim(item.substr(0, eq));
    }
    t.entries.emplace_back(std::string(item), next++);
  }
  return t;
}

const std::string* EnumTable::NameOf(int value) const {
  // When several names share a value, the first in the list wins.
  for (const auto& [n, v] : entries)
    if (v == value) return &n;
  return nullptr;
}

bool EnumTable::ValueOf(std::string_view name, int& value) const {
  for (const auto& [n, v] : entries)
    if (n == name) {
      value = v;
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- type info
const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "none";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
    case ArgKind::Object:
      return "object";
    case ArgKind::Value:
      return "value";
  }
  return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

bool TypeInfo::HasOperation(std::string_view opName) const {
  return std::any_of(operations.begin(), operations.end(),
                     [&](const OperationInfo& o) { return o.name == opName; });
}

// Overloads are picked by the argument: no argument takes the overload without one; a
// bool takes bool; an integer takes int, then float; a number with a fraction takes
// float; a string takes string; an object reference takes an object parameter; lists
// and records take a value parameter. Failing all that, the overload without argument.
const OperationInfo* TypeInfo::FindOperation(std::string_view opName, const Value* arg) const {
  std::vector<const OperationInfo*> c;
  for (const auto& o : operations)
    if (o.name == opName) c.push_back(&o);
  if (c.empty()) return nullptr;
  auto with = [&](ArgKind k) -> const OperationInfo* {
    for (auto* o : c)
      if (o->arg == k) return o;
    return nullptr;
  };
  if (!arg || arg->isNull()) {
    if (auto* o = with(ArgKind::None)) return o;
    // A null argument may still go to the only overload, whatever its kind; with several, none is
    // picked. A call with no argument at all does not get this fallback.
    return c.size() == 1 && arg ? c[0] : nullptr;
  }
  std::vector<ArgKind> order;
  switch (arg->kind()) {
    case Value::Kind::Bool:
      order = {ArgKind::Bool, ArgKind::Value};
      break;
    case Value::Kind::Int:
      order = {ArgKind::Int, ArgKind::Float, ArgKind::Value};
      break;
    case Value::Kind::Float:
      order = {ArgKind::Float, ArgKind::Value};
      // A whole float such as 2.0 may also go to an int overload, tried after float and before
      // value; 2.5 may not.
      if (arg->asNumber() == static_cast<double>(arg->asInt()))
        order.insert(order.begin() + 1, ArgKind::Int);
      break;
    case Value::Kind::String:
      // A string can stand for an object, since ObjectArgument looks it up as a path, but a string
      // overload comes first.
      order = {ArgKind::String, ArgKind::Object, ArgKind::Value};
      break;
    case Value::Kind::Reference:
      order = {ArgKind::Object, ArgKind::Value};
      break;
    default:
      order = {ArgKind::Value};
      break;
  }
  for (ArgKind k : order)
    if (auto* o = with(k)) return o;
  return with(ArgKind::None);
}

// ---------------------------------------------------------------- helpers
namespace reflect {

std::string ShortTypeName(const std::type_info& t) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is freed below once copied. On failure d
  // is null, which free accepts, and the raw name is used.
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string full = (status == 0 && d) ? d : t.name();
  std::free(d);
  // Drop template arguments' scopes would be wrong; types here are plain classes.
  size_t colon = full.rfind("::");
  // Keeps what follows the last scope: "ws::GameObject" becomes "GameObject".
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string KindError(const char* expected, const Value& got) {
  return std::string("expected ") + expected + ", got " + Value::KindName(got.kind());
}

bool ReadFloats(const Value& v, float* out, int n, const char* const* names, std::string& err) {
  if (v.isArray()) {
    if (static_cast<int>(v.size()) != n)
      return err = "expected " + std::to_string(n) + " numbers, got " + std::to_string(v.size()),
             false;
    for (int i = 0; i < n; ++i) {
      const Value& e = v.asArray()[i];
      // The assignment runs first and the comma then makes the result false; errors further down
      // use the same form.
      if (!e.isNumber()) return err = KindError("number", e), false;
      if (!FitsFloat(e.asNumber()))
        return err = "number out of range: " + NumberText(e.asNumber()), false;
      // Numbers are stored one by one, so an error at a later one leaves the earlier ones changed.
      // A caller that must keep its old value passes a copy, as the Color codec does.
      out[i] = static_cast<float>(e.asNumber());
    }
    return true;
  }
  if (v.isObject()) {
    for (int i = 0; i < n; ++i) {
      const Value* e = v.find(names[i]);
      if (!e) continue;  // a missing component keeps its value
      if (!e->isNumber())
        return err = std::string(names[i]) + ": " + KindError("number", *e), false;
      if (!FitsFloat(e->asNumber()))
        return err = std::string(names[i]) + ": number out of range: " + NumberText(e->asNumber()),
               false;
      out[i] = static_cast<float>(e->asNumber());
    }
    return true;
  }
  return err = KindError("list of numbers", v), false;
}

// A context, when given, resolves the path in place of FindByPath. A result that is not null is a
// GameObject, which CallFromValue relies on for its static_cast.
Object* ResolvePath(const Value& v, ReadContext* ctx, std::string& err) {
  const std::string& path = v.asString();
  GameObject* go = ctx ? ctx->ResolveObject(path) : GameObject::FindByPath(path);
  if (!go) err = "no object at \"" + path + "\"";
  return go;
}

// Accepts a reference or a path string and fits it to the wanted type; with no wanted type the
// object is returned as found.
Object* ObjectArgument(const Value& v, const TypeInfo* wanted) {
  Object* o = nullptr;
  if (v.isReference())
    o = v.asReference();
  else if (v.isString())
    o = GameObject::FindByPath(v.asString());
  if (!o || !wanted) return o;
  GameObject* go = dynamic_cast<GameObject*>(o);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(o)) {
      // A component that already has the wanted type is kept as given; going through its game
      // object could find another of the same type.
      if (wanted->IsInstance(c)) return c;
      go = &c->gameObject();
    }
  if (!go) return nullptr;
  if (wanted == &TypeRegistry::Of<GameObject>()) return go;
  return go->GetComponent(*wanted);
}

Value ObjectToValue(const Object* o) {
  return o ? Value::Reference(const_cast<Object*>(o)) : Value();
}

Component* AsComponent(const TypeInfo& type, void* self) {
  return type.toComponent ? type.toComponent(self) : nullptr;
}

void StartRoutineOn(void* self, const TypeInfo& type, Routine r) {
  if (Component* c = AsComponent(type, self)) c->StartRoutine(std::move(r));
}

Value EventToValue(const GameEvent& e) {
  ValueArray calls;
  for (const PersistentCall& c : e.persistentCalls) {
    Value call = Value::MakeObject();
    call.set("target", c.target ? Value(c.target->path()) : Value());
    call.set("component", c.component);
    call.set("op", c.operation);
    // Leaving out "arg" marks a call without argument, which differs from one whose argument is
    // null.
    if (c.hasArgument) call.set("arg", c.argument);
    calls.push_back(std::move(call));
  }
  return Value(std::move(calls));
}

// [{"target": "/Path", "component": "Type", "op": "Name", "arg": value}], where an
// object argument is written {"ref": "/Path"}.
namespace {
// One persistent call; false with `err` saying what is wrong with it.
bool CallFromValue(const Value& c, ReadContext* ctx, PersistentCall& pc, std::string& err) {
  if (!c.isObject()) return err = KindError("object", c), false;
  const Value* target = c.find("target");
  const Value* component = c.find("component");
  const Value* op = c.find("op");
  if (!target || !target->isString()) return err = "missing \"target\" path", false;
  if (!component || !component->isString()) return err = "missing \"component\"", false;
  if (!op || !op->isString()) return err = "missing \"op\"", false;
  std::string perr;
  Object* t = ResolvePath(*target, ctx, perr);
  if (!t) return err = perr, false;
  pc.target = static_cast<GameObject*>(t);
  pc.component = component->asString();
  pc.operation = op->asString();
  const TypeInfo* type = TypeRegistry::Find(pc.component);
  if (!type) return err = "unknown component type \"" + pc.component + "\"", false;
  if (!type->HasOperation(pc.operation))
    return err = pc.component + " has no operation \"" + pc.operation + "\"", false;
  if (const Value* arg = c.find("arg")) {
    pc.hasArgument = true;
    pc.argument = *arg;
    // A {"ref": path} record becomes a live reference before the overload check, so the check sees
    // an object and not a record.
    if (const Value* ref = arg->find("ref"); ref && ref->isString()) {
      Object* r = ResolvePath(*ref, ctx, perr);
      if (!r) return err = perr, false;
      pc.argument = Value::Reference(r);
    }
  }
  // The name is known to exist by now, so a failure means that no overload fits the argument. An
  // overload without a parameter accepts any argument as the last resort.
  if (!type->FindOperation(pc.operation, pc.hasArgument ? &pc.argument : nullptr))
    return err = pc.component + "." + pc.operation + " takes no such argument", false;
  return true;
}
}  // namespace

// Every bad call is named in `err` ("call 0: ...; call 2: ..."), not only the first.
bool EventFromValue(const Value& v, GameEvent& e, ReadContext* ctx, std::string& err) {
  if (!v.isArray()) return err = KindError("list of calls", v), false;
  // Calls gather in a local list and replace the event's own only when all of them are good, so a
  // failed read leaves the event's calls as they were.
  std::vector<PersistentCall> calls;
  std::string errors;
  for (size_t i = 0; i < v.size(); ++i) {
    PersistentCall pc;
    std::string m;
    if (CallFromValue(v.asArray()[i], ctx, pc, m))
      calls.push_back(std::move(pc));
    else
      errors += (errors.empty() ? "" : "; ") + ("call " + std::to_string(i) + ": " + m);
  }
  if (!errors.empty()) return err = errors, false;
  e.persistentCalls = std::move(calls);
  return true;
}

bool RecordFromValue(const TypeInfo& type, void* self, const Value& v, ReadContext* ctx,
                     std::string& err) {
  if (!v.isObject()) return err = KindError("object", v), false;
  // Fields are set in the record's order and the first error stops the loop; fields set before it
  // keep their new values.
  for (const auto& [key, value] : v.asObject()) {
    const FieldInfo* f = type.FindField(key);
    if (!f || f->is(kStatic) || f->is(kNotSerialized) || !f->set) continue;  // unknown keys ignored
    std::string ferr;
    if (!f->set(self, value, ctx, ferr)) return err = key + ": " + ferr, false;
  }
  return true;
}

Value RecordToValue(const TypeInfo& type, const void* self) {
  Value out = Value::MakeObject();
  for (const FieldInfo& f : type.fields) {
    // One-shot fields are left out here though RecordFromValue accepts them: they can be set from
    // a record but are not written back.
    if (f.is(kStatic) || f.is(kNotSerialized) || f.is(kOneShot)) continue;
    out.asObject().emplace_back(f.name, f.get(self));
  }
  return out;
}

}  // namespace reflect

bool ValueCodec<Color>::From(const Value& v, Color& out, ReadContext*, std::string& err) {
  if (v.isString()) {
    const std::string& s = v.asString();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      unsigned long x = std::strtoul(s.c_str() + 1, nullptr, 16);
      // Six digits get an opaque alpha: "#FF8000" becomes 0xFF8000FF, which gives red 1, green
      // 128/255, blue 0 and alpha 1.
      if (s.size() == 7) x = (x << 8) | 0xFF;
      out = {((x >> 24) & 0xFF) / 255.0f, ((x >> 16) & 0xFF) / 255.0f, ((x >> 8) & 0xFF) / 255.0f,
             (x & 0xFF) / 255.0f};
      return true;
    }
    return err = "expected colour \"#RRGGBB\" or \"#RRGGBBAA\"", false;
  }
  // Starting from the current colour lets a list of three keep the old alpha and a record keep the
  // components it does not name.
  float f[4] = {out.r, out.g, out.b, out.a};
  if (v.isArray() && v.size() == 3) {
    if (!reflect::ReadFloats(v, f, 3, kRgba, err)) return false;
  } else if (!reflect::ReadFloats(v, f, 4, kRgba, err)) {
    return false;
  }
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

}  // namespace ws

namespace ws {

std::vector<std::string> EmptyRequiredFields(const Component& c) {
  std::vector<std::string> empty;
  const TypeInfo& type = c.type();
  void* self = type.fromComponent ? type.fromComponent(const_cast<Component*>(&c)) : nullptr;
  if (!self) return empty;
  for (const FieldInfo& f : type.fields) {
    if (!f.is(kRequired)) continue;
    Value v = f.get(self);
    // Only null, an empty string and an empty list count as empty; 0 and false are set values.
    bool set =
        !(v.isNull() || (v.isString() && v.asString().empty()) || (v.isArray() && v.size() == 0));
    if (!set) empty.push_back(f.name);
  }
  return empty;
}

std::vector<std::string> SettingProblems(const Component& c) {
  std::vector<std::string> problems;
  // Empty references come first, then whatever the type's own check appends to the same list.
  for (const std::string& field : EmptyRequiredFields(c))
    problems.push_back(field + ": required reference is empty");
  const TypeInfo& type = c.type();
  if (type.check && type.fromComponent)
    if (const void* self = type.fromComponent(const_cast<Component*>(&c)))
      type.check(self, problems);
  return problems;
}

bool RequiredSet(const Component& c) {
  std::vector<std::string> problems = SettingProblems(c);
  // Every problem is logged, not just the first, so one run shows all that has to be set.
  for (const std::string& p : problems)
    Log::Error(c.gameObject().path() + " " + c.type().name + "." + p);
  return problems.empty();
}

}  // namespace ws
