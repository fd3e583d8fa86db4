// Reflection: every component and record type registers its fields and public
// operations by name, once, in a `static void Reflect(TypeBuilder<T>&)`.
//
//   void MissionAI::Reflect(TypeBuilder<MissionAI>& t) {
//     t.Field("LevelTime", &MissionAI::LevelTime);
//     t.Op("MissionDone", &MissionAI::MissionDone);
//     t.Op("LateMissionDone", &MissionAI::LateMissionDone);   // one float argument
//   }
//   WORKSITE_COMPONENT(MissionAI)          // in the .cpp: makes "MissionAI" known by name
//
// The scene loader sets fields from scene data, events and timed calls find operations
// by name and argument kind, scripts read and write fields. Field values travel as
// `Value`; ValueCodec<T> converts each field type (numbers, strings, enums by name,
// vectors, lists, records, references by object path, events).
//
// For the .cpp that defines a type's Reflect: it brings GameObject and Transform too,
// which reference fields and object arguments convert to. Headers that only declare
// Reflect or register enum names include the light ReflectionFwd.h.
#pragma once

#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

namespace ws {

class Component;
class GameObject;
class Transform;
class TypeInfo;

// Resolves object paths while reading references from scene data or scripts.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // The object at `path` ("/Root/Child" absolute; relative forms are the loader's).
  virtual GameObject* ResolveObject(std::string_view path) = 0;
};

// ---------------------------------------------------------------- codecs
template <class T, class = void>
struct ValueCodec;  // To(const T&) -> Value; From(const Value&, T&, ReadContext*, err) -> bool

template <class T>
concept HasCodec = requires(const T& t, T& m, const Value& v, std::string& e) {
  { ValueCodec<T>::To(t) } -> std::convertible_to<Value>;
  { ValueCodec<T>::From(v, m, (ReadContext*)nullptr, e) } -> std::convertible_to<bool>;
};

// ---------------------------------------------------------------- type info
enum class ArgKind { None, Bool, Int, Float, String, Object, Value };
const char* ArgKindName(ArgKind k);

enum FieldFlags : uint32_t {
  kReadOnly = 1,       // scripts and scenes cannot write it (private table fields)
  kStatic = 2,         // belongs to the type, not an instance
  kOneShot = 4,        // reading changes state (e.g. IsFirst); scripts read it explicitly
  kNotSerialized = 8,  // left out of JSON records and scene data
  kProperty = 16,      // getter/setter rather than a stored member
  kRequired = 32,      // a reference the component cannot work without: the validator
                       // reports it empty, and the component stays idle (RequiredSet)
};

struct FieldInfo {
  std::string name;
  uint32_t flags = 0;
  std::function<Value(const void* self)> get;
  // Returns false with `error` set when the value does not fit the field.
  std::function<bool(void* self, const Value& v, ReadContext* ctx, std::string& error)> set;
  // Enum fields: the value names, so scripts can compare a value by name or by number.
  const EnumTable* enumNames = nullptr;
  bool is(uint32_t f) const { return (flags & f) != 0; }
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  const TypeInfo* argType = nullptr;  // for ArgKind::Object: GameObject, Transform or a component
  bool isRoutine = false;
  // Calls the operation on `self` (the reflected type); routines are started on the
  // component. Returns false with `error` when the argument does not convert.
  std::function<bool(void* self, const Value& arg, std::string& error)> call;
};

class TypeInfo {
 public:
  std::string name;
  bool isComponent = false;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Components: creates an instance (not yet attached).
  std::function<std::unique_ptr<Component>()> create;
  // Components: the instance viewed as this type (nullptr when it is not one).
  std::function<void*(Component*)> fromComponent;
  // Components: an instance pointer of this type viewed as its Component base.
  std::function<Component*(void*)> toComponent;

  // Components: rules over the instance's own settings beyond its empty kRequired
  // fields (a reference needed only while some flag is set); each problem found is
  // added as "field: what". Set with TypeBuilder::Check.
  std::function<void(const void* self, std::vector<std::string>& problems)> check;

  const FieldInfo* FindField(std::string_view fieldName) const;
  // Operation by name; `arg` picks among overloads (the rules are at FindOperation in
  // Reflection.cpp: exact kind first, then number conversions). nullptr: no argument.
  const OperationInfo* FindOperation(std::string_view opName, const Value* arg) const;
  bool HasOperation(std::string_view opName) const;
  // True if `c` is an instance of this type (or derived).
  bool IsInstance(Component* c) const { return fromComponent && fromComponent(c) != nullptr; }
};

// True when every field of `c` flagged kRequired holds something (a live reference, a
// non-empty string or list) and its type's Check rules find nothing. Otherwise logs one
// error per problem, naming the object's path, the component and the field
// ("/Levels/Level03/Crane CraneControl.Rope: required reference is empty"), and returns
// false: the component then stays idle.
bool RequiredSet(const Component& c);
// The names of `c`'s kRequired fields that are empty, in declared order (no logging).
std::vector<std::string> EmptyRequiredFields(const Component& c);
// Every problem RequiredSet would log, as "field: what", without logging: the empty
// kRequired fields ("body: required reference is empty"), then the Check rules'.
std::vector<std::string> SettingProblems(const Component& c);

class TypeRegistry {
 public:
  template <class T>
  static const TypeInfo& Of();
  static const TypeInfo* Find(std::string_view name);
  static void Add(const TypeInfo& type);  // by name; later registrations of a name win
  static std::vector<const TypeInfo*> All();
};

// ---------------------------------------------------------------- helpers
namespace reflect {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
    return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    return ArgKind::String;
  else if constexpr (std::is_pointer_v<D> || IsRef<D>::value || std::is_base_of_v<Object, D>)
    return ArgKind::Object;
  else
    return ArgKind::Value;
}

// Object argument: the referenced GameObject, or a Transform/component on it.
Object* ObjectArgument(const Value& v, const TypeInfo* wanted);
Value ObjectToValue(const Object* o);
void StartRoutineOn(void* component, const TypeInfo& type, Routine r);
Component* AsComponent(const TypeInfo& type, void* self);

template <class A>
bool ConvertArg(const Value& v, std::remove_cvref_t<A>& out, std::string& error);
}  // namespace reflect

// ---------------------------------------------------------------- builder
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A stored member field.
  template <class V>
  TypeBuilder& Field(std::string name, V T::*member, uint32_t flags = 0) {
    static_assert(HasCodec<V>, "field type has no ValueCodec");
    FieldInfo f;
    f.name = std::move(name);
    f.flags = flags;
    if constexpr (RegisteredEnum<V>) f.enumNames = &EnumNames<V>::Table();
    f.get = [member](const void* self) {
      return ValueCodec<V>::To(static_cast<const T*>(self)->*member);
    };
    f.set = [member](void* self, const Value& v, ReadContext* ctx, std::string& err) {
      V tmp = static_cast<T*>(self)->*member;
      if (!ValueCodec<V>::From(v, tmp, ctx, err)) return false;
      static_cast<T*>(self)->*member = std::move(tmp);
      return true;
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A property through a getter and an optional setter (pass nullptr for read-only).
  template <class G, class S>
  TypeBuilder& Property(std::string name, G getter, S setter, uint32_t flags = 0) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
    static_assert(HasCodec<V>, "property type has no ValueCodec");
    FieldInfo f;
    f.name = std::move(name);
    f.flags = flags | kProperty;
    if constexpr (RegisteredEnum<V>) f.enumNames = &EnumNames<V>::Table();
    f.get = [getter](const void* self) {
      return ValueCodec<V>::To(std::invoke(getter, *static_cast<const T*>(self)));
    };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      f.set = [setter](void* self, const Value& v, ReadContext* ctx, std::string& err) {
        V tmp{};
        if constexpr (std::is_default_constructible_v<V>) {
          if (!ValueCodec<V>::From(v, tmp, ctx, err)) return false;
        }
        std::invoke(setter, *static_cast<T*>(self), tmp);
        return true;
      };
    } else {
      f.flags |= kReadOnly;
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A static variable of the type (GlobalClass.startlevel).
  template <class V>
  TypeBuilder& Static(std::string name, V* variable, uint32_t flags = 0) {
    FieldInfo f;
    f.name = std::move(name);
    f.flags = flags | kStatic;
    if constexpr (RegisteredEnum<V>) f.enumNames = &EnumNames<V>::Table();
    f.get = [variable](const void*) { return ValueCodec<V>::To(*variable); };
    f.set = [variable](void*, const Value& v, ReadContext* ctx, std::string& err) {
      V tmp = *variable;
      if (!ValueCodec<V>::From(v, tmp, ctx, err)) return false;
      *variable = std::move(tmp);
      return true;
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A public operation with no or one argument; member function or callable(T&[, A]).
  // Operations returning Routine are started as routines on the component.
  template <class F>
  TypeBuilder& Op(std::string name, F fn) {
    AddOp(std::move(name), fn, Signature(fn));
    return *this;
  }

  // A rule over the component's own settings, for RequiredSet and the validator:
  // fn(const T&, std::vector<std::string>& problems) adds one "field: what" per problem,
  // e.g. "child: required reference is empty (use_child is set)".
  template <class F>
  TypeBuilder& Check(F fn) {
    info_.check = [fn](const void* self, std::vector<std::string>& problems) {
      fn(*static_cast<const T*>(self), problems);
    };
    return *this;
  }

  // Inherit the fields and operations of a reflected base class.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = TypeRegistry::Of<B>();
    for (const FieldInfo& bf : base.fields) {
      FieldInfo f = bf;
      f.get = [g = bf.get](const void* self) {
        return g(static_cast<const B*>(static_cast<const T*>(self)));
      };
      if (bf.set)
        f.set = [s = bf.set](void* self, const Value& v, ReadContext* c, std::string& e) {
          return s(static_cast<B*>(static_cast<T*>(self)), v, c, e);
        };
      info_.fields.push_back(std::move(f));
    }
    for (const OperationInfo& bo : base.operations) {
      OperationInfo o = bo;
      o.call = [c = bo.call](void* self, const Value& a, std::string& e) {
        return c(static_cast<B*>(static_cast<T*>(self)), a, e);
      };
      info_.operations.push_back(std::move(o));
    }
    if (base.check && !info_.check)
      info_.check = [c = base.check](const void* self, std::vector<std::string>& problems) {
        c(static_cast<const B*>(static_cast<const T*>(self)), problems);
      };
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  template <class... A>
  struct Sig {};
  template <class R, class C, class... A>
  static Sig<R, A...> Signature(R (C::*)(A...)) {
    return {};
  }
  template <class R, class C, class... A>
  static Sig<R, A...> Signature(R (C::*)(A...) const) {
    return {};
  }
  template <class R, class L, class Self, class... A>
  static Sig<R, A...> LambdaSig(R (L::*)(Self, A...) const) {
    return {};
  }
  template <class F>
  static auto Signature(F) -> decltype(LambdaSig(&F::operator())) {
    return {};
  }

  template <class F, class R, class... A>
  void AddOp(std::string name, F fn, Sig<R, A...>) {
    static_assert(sizeof...(A) <= 1, "operations take no or one argument");
    OperationInfo op;
    op.name = std::move(name);
    op.isRoutine = std::is_same_v<R, Routine>;
    const TypeInfo* self = &info_;
    if constexpr (sizeof...(A) == 0) {
      op.call = [fn, self](void* obj, const Value&, std::string&) -> bool {
        T& t = *static_cast<T*>(obj);
        if constexpr (std::is_same_v<R, Routine>)
          reflect::StartRoutineOn(obj, *self, std::invoke(fn, t));
        else
          std::invoke(fn, t);
        return true;
      };
    } else {
      using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
      op.arg = reflect::ArgKindOf<Arg>();
      if constexpr (reflect::ArgKindOf<Arg>() == ArgKind::Object) op.argType = ObjectArgType<Arg>();
      op.call = [fn, self](void* obj, const Value& arg, std::string& err) -> bool {
        T& t = *static_cast<T*>(obj);
        Arg a{};
        if (!reflect::ConvertArg<Arg>(arg, a, err)) return false;
        if constexpr (std::is_same_v<R, Routine>)
          reflect::StartRoutineOn(obj, *self, std::invoke(fn, t, a));
        else
          std::invoke(fn, t, a);
        return true;
      };
    }
    info_.operations.push_back(std::move(op));
  }

  template <class Arg>
  static const TypeInfo* ObjectArgType();

  TypeInfo& info_;
};

// ---------------------------------------------------------------- registration
namespace reflect {
// The type's name without namespaces or enclosing classes ("MissionAI", "Objective").
std::string ShortTypeName(const std::type_info& t);
template <class T>
struct Registrar {
  Registrar() { TypeRegistry::Add(TypeRegistry::Of<T>()); }
};
}  // namespace reflect

}  // namespace ws

#define WORKSITE_CONCAT2(a, b) a##b
#define WORKSITE_CONCAT(a, b) WORKSITE_CONCAT2(a, b)
// Makes a component or record type known by name (scene files, events, scripts). Once
// per type, in its .cpp, at global scope.
#define WORKSITE_COMPONENT(T) \
  static const ws::reflect::Registrar<T> WORKSITE_CONCAT(worksite_registrar_, __LINE__){};
#define WORKSITE_RECORD(T) WORKSITE_COMPONENT(T)

#include "platform/core/ReflectionImpl.h"
// Reference fields (Ref<GameObject>, Transform*) need the object model complete.
#include "platform/core/GameObject.h"
