// Template parts of Reflection.h: the value codecs and type construction. Included at
// the end of Reflection.h; not for direct use.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <utility>  // std::in_range

namespace ws {

// Converts typed values to and from Value and builds each type's TypeInfo the first time it is
// asked for. TypeRegistry::Of runs BuildTypeInfo once per type; that sets up the component
// functions where they apply, then lets T::Reflect add fields and operations through a
// TypeBuilder. The getters and setters stored by the builder go through ValueCodec, whose From
// reports a misfit by returning false with a message in err. Lists call the codec of their element
// type and hand the ReadContext down, so a path nested inside can still be resolved. Operation
// arguments arrive through ConvertArg, which treats pointers, string views and floating-point
// numbers itself and leaves the rest to the codecs.
class Component;

namespace reflect {
std::string KindError(const char* expected, const Value& got);
bool ReadFloats(const Value& v, float* out, int n, const char* const* names, std::string& err);
Object* ResolvePath(const Value& v, ReadContext* ctx, std::string& err);
Value EventToValue(const GameEvent& e);
bool EventFromValue(const Value& v, GameEvent& e, ReadContext* ctx, std::string& err);
bool RecordFromValue(const TypeInfo& type, void* self, const Value& v, ReadContext* ctx,
                     std::string& err);
Value RecordToValue(const TypeInfo& type, const void* self);

// Tests whether the call compiles with this exact T. A class that merely inherits its base's
// Reflect(TypeBuilder<Base>&) does not count, since TypeBuilder<T> does not convert to
// TypeBuilder<Base>; it has to declare its own and call Base<B>() there.
template <class T>
constexpr bool HasReflect = requires(TypeBuilder<T>& b) {
  T::Reflect(b);
};
// Object types are left out because they are held by reference, not copied field by field like a
// record.
template <class T>
constexpr bool IsRecordType = HasReflect<T> && !std::is_base_of_v<Object, T>;
}  // namespace reflect

// ---- scalars
template <>
struct ValueCodec<bool> {
  static Value To(bool b) { return Value(b); }
  static bool From(const Value& v, bool& out, ReadContext*, std::string& err) {
    // Strict on kind: the numbers 0 and 1 are not taken as bools. The comma expression sets err
    // and returns false in one statement, a form used throughout these codecs.
    if (!v.isBool()) return err = reflect::KindError("bool", v), false;
    out = v.asBool();
    return true;
  }
};

template <class I>
struct ValueCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static Value To(I i) { return Value(int64_t(i)); }
  static bool From(const Value& v, I& out, ReadContext*, std::string& err) {
    // A float is accepted when it is whole, so 2.0 reads as 2 while 2.5 is a kind error. NaN is
    // refused here too, because it never equals its own floor.
    if (!v.isNumber() || (v.isFloat() && std::floor(v.asNumber()) != v.asNumber()))
      return err = reflect::KindError("integer", v), false;
    int64_t i = 0;
    const bool whole = v.asExactInt(i);
    // Checks against the real target type before the cast, which would otherwise wrap: 300 read
    // into a uint8_t would become 44, and -1 into an unsigned type a huge number.
    if (!whole || !std::in_range<I>(i))
      return err = "integer out of range: " +
                   (v.isInt() ? std::to_string(v.asInt()) : NumberText(v.asNumber())),
             false;
    out = static_cast<I>(i);
    return true;
  }
};

template <class F>
struct ValueCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static Value To(F f) { return Value(double(f)); }
  static bool From(const Value& v, F& out, ReadContext*, std::string& err) {
    if (!v.isNumber()) return err = reflect::KindError("number", v), false;
    // Only float needs the check, since the number is already held as a double. Converting a
    // double beyond float's range is undefined in C++, so it must be refused before the cast.
    if (std::is_same_v<F, float> && !FitsFloat(v.asNumber()))
      return err = "number out of range: " + NumberText(v.asNumber()), false;
    out = static_cast<F>(v.asNumber());
    return true;
  }
};

template <>
struct ValueCodec<std::string> {
  static Value To(const std::string& s) { return Value(s); }
  static bool From(const Value& v, std::string& out, ReadContext*, std::string& err) {
    if (!v.isString()) return err = reflect::KindError("string", v), false;
    out = v.asString();
    return true;
  }
};

// Enums: by name when registered; a number is kept as it is, even outside the enum.
template <class E>
struct ValueCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Value To(E e) {
    if constexpr (RegisteredEnum<E>) {
      // A value without a registered name falls through to its number, which From accepts, so it
      // still survives being written and read back.
      if (const std::string* n = EnumNames<E>::Table().NameOf(static_cast<int>(e)))
        return Value(*n);
    }
    return Value(int64_t(e));
  }
  static bool From(const Value& v, E& out, ReadContext*, std::string& err) {
    if (v.isNumber()) {
      int64_t i = 0;
      // The limit is 32 bits because the enum tables hold names against int; 3000000000, for
      // example, is refused.
      if (!v.asExactInt(i) || !std::in_range<int32_t>(i))
        return err = "enum value out of range: " +
                     (v.isInt() ? std::to_string(v.asInt()) : NumberText(v.asNumber())),
               false;
      out = static_cast<E>(i);
      return true;
    }
    // For an enum without registered names this block is compiled out, so a string ends in the
    // kind error below instead of "unknown enum value".
    if constexpr (RegisteredEnum<E>) {
      if (v.isString()) {
        int value;
        if (EnumNames<E>::Table().ValueOf(v.asString(), value)) {
          out = static_cast<E>(value);
          return true;
        }
        return err = "unknown enum value \"" + v.asString() + "\"", false;
      }
    }
    return err = reflect::KindError("enum name or number", v), false;
  }
};

// ---- math
template <int N, class V>
struct FloatsCodec {
  // Works on a copy in f, so out is unchanged when reading fails. With (1, 2, 3) in out, {"y": 5}
  // gives (1, 5, 3). N may be at most 4, the size of f.
  static bool From(const Value& v, V& out, const char* const* names, std::string& err) {
    float f[4] = {};
    for (int i = 0; i < N; ++i) f[i] = out[i];  // a missing part keeps its value
    if (!reflect::ReadFloats(v, f, N, names, err)) return false;
    for (int i = 0; i < N; ++i) out[i] = f[i];
    return true;
  }
};
inline const char* const kXyzw[] = {"x", "y", "z", "w"};
inline const char* const kRgba[] = {"r", "g", "b", "a"};

template <>
struct ValueCodec<Vector2> {
  static Value To(const Vector2& v) { return Value(ValueObject{{"x", v.x}, {"y", v.y}}); }
  static bool From(const Value& v, Vector2& out, ReadContext*, std::string& err) {
    return FloatsCodec<2, Vector2>::From(v, out, kXyzw, err);
  }
};
template <>
struct ValueCodec<Vector3> {
  static Value To(const Vector3& v) {
    return Value(ValueObject{{"x", v.x}, {"y", v.y}, {"z", v.z}});
  }
  static bool From(const Value& v, Vector3& out, ReadContext*, std::string& err) {
    return FloatsCodec<3, Vector3>::From(v, out, kXyzw, err);
  }
};
template <>
struct ValueCodec<Vector4> {
  static Value To(const Vector4& v) {
    return Value(ValueObject{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
  }
  static bool From(const Value& v, Vector4& out, ReadContext*, std::string& err) {
    return FloatsCodec<4, Vector4>::From(v, out, kXyzw, err);
  }
};
template <>
struct ValueCodec<Quaternion> {
  static Value To(const Quaternion& q) {
    return Value(ValueObject{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}});
  }
  static bool From(const Value& v, Quaternion& out, ReadContext*, std::string& err) {
    // Not done through FloatsCodec because the constructor takes w first, while the value lists x,
    // y, z, w. Hence f[3] leads below: {x:0, y:0, z:0, w:1} becomes Quaternion(1, 0, 0, 0). The
    // parts are stored as read, without normalising.
    float f[4] = {out.x, out.y, out.z, out.w};
    if (!reflect::ReadFloats(v, f, 4, kXyzw, err)) return false;
    out = Quaternion(f[3], f[0], f[1], f[2]);
    return true;
  }
};
template <>
struct ValueCodec<Color> {
  static Value To(const Color& c) {
    return Value(ValueObject{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
  }
  // [r, g, b(, a)], {"r":..}, or "#RRGGBB" / "#RRGGBBAA".
  static bool From(const Value& v, Color& out, ReadContext*, std::string& err);
};

// ---- containers
template <class T, class A>
struct ValueCodec<std::vector<T, A>> {
  static Value To(const std::vector<T, A>& list) {
    ValueArray a;
    a.reserve(list.size());
    for (const auto& e : list) a.push_back(ValueCodec<T>::To(e));
    return Value(std::move(a));
  }
  static bool From(const Value& v, std::vector<T, A>& out, ReadContext* ctx, std::string& err) {
    if (!v.isArray()) return err = reflect::KindError("list", v), false;
    // The new list is built aside and moved in at the end, so one bad element leaves the old list
    // whole. A successful read replaces the list; it does not append or merge.
    std::vector<T, A> tmp;
    tmp.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      // Each element starts from its defaults, not from the old element at that index. A part
      // missing from an element's value therefore gets the default, unlike a single vector field,
      // where it keeps its current value.
      T e{};
      if (!ValueCodec<T>::From(v.asArray()[i], e, ctx, err)) {
        std::string where(1, '[');  // built by appending: g++ 12 warns on "[" + string
        where += std::to_string(i);
        where += "]: ";
        // Each level puts its index in front, so an error in a list of lists reads from the
        // outside in: "[2]: [0]: " and then the cause.
        err.insert(0, where);
        return false;
      }
      tmp.push_back(std::move(e));
    }
    out = std::move(tmp);
    return true;
  }
};

// ---- references: written as the object's path, read from a path or a reference.
template <class T>
struct ValueCodec<Ref<T>> {
  static Value To(const Ref<T>& r) { return reflect::ObjectToValue(r.get()); }
  static bool From(const Value& v, Ref<T>& out, ReadContext* ctx, std::string& err) {
    // Null is a valid value that clears the reference; it is not an error.
    if (v.isNull()) {
      out.reset();
      return true;
    }
    Value ref = v;
    // A path is first turned into a reference, so both forms share the checks below. For a
    // Ref<Transform>, the path names the GameObject and ObjectArgument then picks the Transform on
    // it.
    if (v.isString()) {
      Object* go = reflect::ResolvePath(v, ctx, err);
      if (!go) return false;
      ref = Value::Reference(go);
    }
    if (!ref.isReference()) return err = reflect::KindError("object path", v), false;
    Object* o = reflect::ObjectArgument(ref, &TypeRegistry::Of<T>());
    if (!o) return err = "object has no " + TypeRegistry::Of<T>().name, false;
    // The cast is unchecked and relies on ObjectArgument having been given T's own TypeInfo as the
    // wanted type.
    out = Ref<T>(static_cast<T*>(o));
    return true;
  }
};

template <>
struct ValueCodec<GameEvent> {
  static Value To(const GameEvent& e) { return reflect::EventToValue(e); }
  static bool From(const Value& v, GameEvent& e, ReadContext* ctx, std::string& err) {
    return reflect::EventFromValue(v, e, ctx, err);
  }
};

// Passes the value through as it is, so a field of type Value takes every kind and its From cannot
// fail.
template <>
struct ValueCodec<Value> {
  static Value To(const Value& v) { return v; }
  static bool From(const Value& v, Value& out, ReadContext*, std::string&) {
    out = v;
    return true;
  }
};

// ---- records: plain structs with a static Reflect
template <class T>
struct ValueCodec<T, std::enable_if_t<reflect::IsRecordType<T>>> {
  static Value To(const T& t) { return reflect::RecordToValue(TypeRegistry::Of<T>(), &t); }
  // Reads straight into out. For a record that is a member, TypeBuilder::Field passes a copy of
  // the current record and stores it only on success, so a failure halfway does not reach the
  // member.
  static bool From(const Value& v, T& out, ReadContext* ctx, std::string& err) {
    return reflect::RecordFromValue(TypeRegistry::Of<T>(), &out, v, ctx, err);
  }
};

// ---- type construction
namespace reflect {
template <class T>
TypeInfo BuildTypeInfo() {
  TypeInfo info;
  info.name = ShortTypeName(typeid(T));
  if constexpr (std::is_base_of_v<Component, T>) {
    info.isComponent = true;
    // For an abstract type, or one without a default constructor, create stays empty, so test it
    // before calling.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info.create = [] { return std::unique_ptr<Component>(new T()); };
    // The untyped pointer is a T*, not a Component*. The two addresses can differ under multiple
    // inheritance, so a self pointer has to come from here and go back through toComponent, not be
    // cast directly.
    info.fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    info.toComponent = [](void* p) -> Component* { return static_cast<T*>(p); };
    FieldInfo enabled;  // every component's enabled flag
    enabled.name = "enabled";
    enabled.flags = kProperty;
    enabled.get = [](const void* self) { return Value(static_cast<const T*>(self)->enabled()); };
    // Goes through SetEnabled instead of writing a flag, so a change from scene data or a script
    // takes the same route as one made in code.
    enabled.set = [](void* self, const Value& v, ReadContext*, std::string& err) {
      if (!v.isBool()) return err = KindError("bool", v), false;
      static_cast<T*>(self)->SetEnabled(v.asBool());
      return true;
    };
    info.fields.push_back(std::move(enabled));
  }
  // A type without its own Reflect is still valid: it has its name and, if a component, the
  // enabled field added above.
  if constexpr (HasReflect<T>) {
    TypeBuilder<T> builder(info);
    T::Reflect(builder);
  }
  return info;
}

template <class A>
bool ConvertArg(const Value& v, std::remove_cvref_t<A>& out, std::string& err) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_pointer_v<D>) {
    using T = std::remove_pointer_t<D>;
    Object* o = ObjectArgument(v, &TypeRegistry::Of<std::remove_cv_t<T>>());
    // Null is allowed and reaches the operation as nullptr; any other value that does not lead to
    // an object of the wanted type is an error.
    if (!o && !v.isNull())
      return err = "argument is not a " + TypeRegistry::Of<std::remove_cv_t<T>>().name, false;
    out = static_cast<D>(o);
    return true;
  } else if constexpr (std::is_same_v<D, std::string_view>) {
    // The view needs storage that outlives this function. The next string_view argument converted
    // on the same thread overwrites it, so an operation that keeps the text must copy it.
    static thread_local std::string keep;
    if (!v.isString()) return err = KindError("string", v), false;
    keep = v.asString();
    out = keep;
    return true;
  } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
    if (!v.isNumber()) return err = KindError("number", v), false;
    out = static_cast<D>(v.asNumber());
    return true;
  } else {
    // Arguments come without a ReadContext, so the codec gets nullptr for it.
    return ValueCodec<D>::From(v, out, nullptr, err);
  }
}
}  // namespace reflect

template <class T>
template <class Arg>
const TypeInfo* TypeBuilder<T>::ObjectArgType() {
  // Pointer, Ref and by-value arguments all lead to the TypeInfo of the object type itself; const
  // is dropped, so const Transform* and Transform* share one.
  if constexpr (std::is_pointer_v<Arg>)
    return &TypeRegistry::Of<std::remove_cv_t<std::remove_pointer_t<Arg>>>();
  else if constexpr (reflect::IsRef<Arg>::value)
    return &TypeRegistry::Of<typename reflect::IsRef<Arg>::Target>();
  else
    return &TypeRegistry::Of<Arg>();
}

template <class T>
const TypeInfo& TypeRegistry::Of() {
  // Being local to the function, it is built on first use, so registrars in different .cpp files
  // may run in any order and a base is built when Base<B>() asks for it. While T's Reflect runs,
  // nothing in it may call Of<T>() again, even through another type: re-entering this
  // initialisation is undefined. Reference fields are no problem, as their codec looks up the type
  // only when reading.
  static const TypeInfo info = reflect::BuildTypeInfo<T>();
  return info;
}

}  // namespace ws
