/*
 * Lets C++ component types describe themselves once, and from that description reads, writes and
 * calls them through JSON. A type's static Describe fills a TypeBuilder, which stores a reader and
 * writer per field and an invoker per operation in a TypeInfo; TypeRegistry::Add drives this and
 * then inserts the result. Field readers are picked at compile time as Codec<M>, and lists,
 * records and references hand their parts to further codecs. The LoadContext passed down carries
 * the place named in errors and takes the references to be resolved later. Operation arguments go
 * through ArgCodec instead, which has no context and reports by throwing.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/ContentContext.h"
#include "platform/content/JsonText.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quat.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace sleigh {

using Json = nlohmann::json;

/// How a field type is read from and written to content. Specialise it for new value types.
template <class T, class Enable = void>
struct Codec;

/// Names of an enumeration's values for content (optional: numbers are always accepted).
template <class E>
struct EnumNames {
    // A specialisation must list the names by value: names[i] belongs to the enumerator whose
    // value is i, for i from 0 to count - 1. An enumeration with gaps or negative values does not
    // fit this table directly. With count 0 the table is not read.
    static constexpr const char* const* names = nullptr;
    static constexpr int count = 0;
};

// --- references -------------------------------------------------------------------------------

/// A reference in content: "Root/Child" (an object of the unit), "Root/Child:Type" (a component),
/// {"$live": slot, "$gen": generation} (an object outside a cloned unit), or null.
SceneObject* ResolveObjectRef(const Json& value, LoadContext& ctx, std::string* componentType);
Json ObjectRefToJson(const SceneObject* target, SaveContext& ctx, const char* componentType = nullptr);
Behaviour* FindComponentByTypeName(const SceneObject& object, const std::string& typeName);

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
concept Record = requires(T& t) {
    // Checks only that the name can be used in an expression; a wrong signature shows up as a
    // compile error where Codec's Fields() calls it.
    T::DescribeRecord;
};
}  // namespace detail

/// True when an integer value of content fits the integer type T. Values from 2^63 on parse as unsigned
/// and must not wrap round to negative numbers.
template <class T>
bool FitsInteger(const Json& j) {
    // Compared as unsigned, so nothing wraps: for T = int, 3000000000 is above 2147483647 and is
    // refused.
    if (j.is_number_unsigned())
        return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    const auto v = j.get<int64_t>();
    // The parser stores integers without a minus sign as unsigned, so parsed numbers that get this
    // far are negative. For an unsigned T the sign test is therefore enough: -1 is refused.
    if constexpr (std::is_unsigned_v<T>) {
        return v >= 0;
    } else {
        return v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
               v <= static_cast<int64_t>(std::numeric_limits<T>::max());
    }
}

/// A number of content as a float; false when it lies beyond the range of a float.
inline bool ReadFiniteFloat(const Json& j, float& out) {
    const double value = j.get<double>();
    // The negated comparison also refuses NaN, for which `<=` is false. 1e39 is refused, since the
    // largest float is about 3.4e38, while 1e-50 passes and becomes 0. On refusal `out` keeps its
    // old value.
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(value);
    return true;
}

template <>
struct Codec<bool> {
    static void Read(const Json& j, bool& out, LoadContext& ctx) {
        // Here and in the codecs below nothing returns after Fail, so the code that follows counts
        // on Fail not coming back.
        if (!j.is_boolean()) ctx.Fail("expected true or false, found " + JsonText::Quote(j));
        out = j.get<bool>();
    }
    static Json Write(const bool& v, SaveContext&) { return v; }
};

template <>
struct Codec<int> {
    static void Read(const Json& j, int& out, LoadContext& ctx) {
        // A number written with a fraction or exponent is not an integer to the parser, so 3.0 is
        // refused as well as 3.5. The range is tested separately, before get<int>(), which would
        // otherwise narrow 2147483648 without a word.
        if (!j.is_number_integer()) ctx.Fail("expected an integer, found " + JsonText::Quote(j));
        if (!FitsInteger<int>(j)) ctx.Fail("integer " + JsonText::Quote(j) + " does not fit 32 bits");
        out = j.get<int>();
    }
    static Json Write(const int& v, SaveContext&) { return v; }
};

template <>
struct Codec<float> {
    static void Read(const Json& j, float& out, LoadContext& ctx) {
        // Integers are welcome too: 2 reads as 2.0.
        if (!j.is_number()) ctx.Fail("expected a number, found " + JsonText::Quote(j));
        if (!ReadFiniteFloat(j, out))
            ctx.Fail("number " + JsonText::Quote(j) + " is beyond the range of a float");
    }
    // JSON numbers are stored as doubles, so the float is widened: 0.1f is written as about
    // 0.10000000149, which reads back as the same float.
    static Json Write(const float& v, SaveContext&) { return v; }
};

template <>
struct Codec<std::string> {
    static void Read(const Json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a text, found " + JsonText::Quote(j));
        out = j.get<std::string>();
    }
    static Json Write(const std::string& v, SaveContext&) { return v; }
};

void ReadFloats(const Json& j, float* out, int minCount, int maxCount, LoadContext& ctx);

template <>
struct Codec<Vec2> {
    // Passes the address of x as the start of two floats, so x and y must stay adjacent and in
    // this order in Vec2.
    static void Read(const Json& j, Vec2& out, LoadContext& ctx) { ReadFloats(j, &out.x, 2, 2, ctx); }
    static Json Write(const Vec2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct Codec<Vec3> {
    static void Read(const Json& j, Vec3& out, LoadContext& ctx) {
        // Reading into a local array keeps this independent of how Vec3 lays out its members, and
        // leaves `out` untouched when ReadFloats fails.
        float f[3] = {0, 0, 0};
        ReadFloats(j, f, 3, 3, ctx);
        out = {f[0], f[1], f[2]};
    }
    static Json Write(const Vec3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quat> {
    // Goes through the Vec3 codec, so a rotation takes the same form and gives the same errors as
    // a vector.
    static void Read(const Json& j, Quat& out, LoadContext& ctx) {
        Vec3 e;
        Codec<Vec3>::Read(j, e, ctx);
        out = Quat::Euler(e);
    }
    static Json Write(const Quat& q, SaveContext& ctx) { return Codec<Vec3>::Write(q.EulerAngles(), ctx); }
};

/// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Rgba> {
    static void Read(const Json& j, Rgba& out, LoadContext& ctx);
    // The alpha is written every time, so a colour read from three numbers or from "#rrggbb" is
    // saved as four numbers.
    static Json Write(const Rgba& c, SaveContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

/// Curves: [[time, value], ...] or [[time, value, inTangent, outTangent], ...].
template <>
struct Codec<AnimationCurve> {
    static void Read(const Json& j, AnimationCurve& out, LoadContext& ctx);
    static Json Write(const AnimationCurve& c, SaveContext&);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Tries a number first, then a name, and fails when neither matches. With three names, 2 is
    // taken but 3 falls through to the error; with no names, an integer that fits an int is taken
    // as it is, and a text fails.
    static void Read(const Json& j, E& out, LoadContext& ctx) {
        if (j.is_number_integer() && FitsInteger<int>(j)) {
            const int value = j.get<int>();
            // With names known, a number must be one of them (the names are indexed by value).
            if (EnumNames<E>::count == 0 || (value >= 0 && value < EnumNames<E>::count)) {
                out = static_cast<E>(value);
                return;
            }
        }
        if (j.is_string()) {
            const std::string text = j.get<std::string>();
            for (int i = 0; i < EnumNames<E>::count; ++i)
                if (text == EnumNames<E>::names[i]) {
                    out = static_cast<E>(i);
                    return;
                }
        }
        ctx.Fail(JsonText::Quote(j) + " is not a value of this enumeration");
    }
    // Prefers the name; a value outside the table is written as its number. Read refuses such a
    // number when the enumeration has names.
    static Json Write(const E& v, SaveContext&) {
        const int i = static_cast<int>(v);
        if (i >= 0 && i < EnumNames<E>::count) return EnumNames<E>::names[i];
        return i;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    // Replaces the old contents instead of merging with them; an empty list gives an empty vector.
    static void Read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list, found " + JsonText::Quote(j));
        out.clear();
        // Sized once, before any element is read: Codec<Ref<T>> keeps the address of its element
        // for later, and growing the vector during the loop would leave those addresses dangling.
        out.resize(j.size());
        const std::string field = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            // Each element is read under its own place, so an error in the third entry of "points"
            // names "points[2]". The saved name is put back afterwards for whatever the caller
            // reads next.
            ctx.field = field + "[" + std::to_string(i) + "]";
            Codec<T>::Read(j[i], out[i], ctx);
        }
        ctx.field = field;
    }
    static Json Write(const std::vector<T>& v, SaveContext& ctx) {
        // Starts as an explicit array so that an empty vector is written as [] and not as null.
        Json arr = Json::array();
        for (const auto& item : v) arr.push_back(Codec<T>::Write(item, ctx));
        return arr;
    }
};

/// References to objects, nodes and components resolve after every object of the unit exists.
template <class T>
struct Codec<Ref<T>> {
    // Clears the reference at once and fills it in a deferred step. Until that step runs, `out`
    // must stay where it is, because only its address is kept: the object or list holding it must
    // not be moved, resized or destroyed in between.
    static void Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        out.Reset();
        if (j.is_null()) return;
        // The place and the JSON value are copied because by the time the deferred step runs, the
        // context has moved on to other fields and `j` may be gone. The step puts the place back
        // so its errors name the field that holds the reference.
        const std::string where = ctx.objectPath;
        const std::string field = ctx.field;
        const Json value = j;
        Ref<T>* slot = &out;
        ctx.Defer([slot, value, where, field](LoadContext& c) {
            c.objectPath = where;
            c.field = field;
            std::string componentType;
            SceneObject* object = ResolveObjectRef(value, c, &componentType);
            if (!object) c.Fail("reference " + JsonText::Quote(value) + " names no object");
            *slot = Pick(*object, componentType, c);
        });
    }
    // An unset reference, or one whose target is gone, is written as null.
    static Json Write(const Ref<T>& ref, SaveContext& ctx) {
        const T* target = ref.Get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return ObjectRefToJson(target, ctx);
        } else if constexpr (std::is_same_v<T, SceneNode>) {
            return ObjectRefToJson(&target->Owner(), ctx);
        } else {
            const std::string type = target->TypeName();
            // The type name is left out when GetComponent<T>() on the owner finds this very
            // component, since Pick makes the same call for a reference without a type. Otherwise
            // the component's own type name is added, as in "Root/Child:Type".
            const bool firstOfType = target->Owner().template GetComponent<T>() == target;
            return ObjectRefToJson(&target->Owner(), ctx, firstOfType ? nullptr : type.c_str());
        }
    }

private:
    static Ref<T> Pick(SceneObject& object, const std::string& componentType, LoadContext& c) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return Ref<T>(object);
        } else if constexpr (std::is_same_v<T, SceneNode>) {
            return Ref<T>(object.Node());
        } else {
            T* found = nullptr;
            if (!componentType.empty()) {
                // The cast gives null both when no component was found and when the one found is
                // not a T, so the two cases share the error below.
                found = dynamic_cast<T*>(FindComponentByTypeName(object, componentType));
            } else {
                found = object.GetComponent<T>();
            }
            if (!found)
                c.Fail("object " + object.Path() + " has no " +
                       (componentType.empty() ? DescribeType(typeid(T)) : componentType));
            return Ref<T>(found);
        }
    }
};

/// Plain records (a struct with a static DescribeRecord(RecordBuilder<T>&)).
template <class S>
class RecordBuilder {
public:
    // The member's type is hidden behind two functions, so fields of different types can share one
    // list.
    struct Field {
        std::string name;
        std::function<void(S&, const Json&, LoadContext&)> read;
        std::function<Json(const S&, SaveContext&)> write;
    };
    // M is deduced from the member pointer, which picks the codec; a member type without a Codec
    // fails to compile here. Returns the builder so that calls can be chained.
    template <class M>
    RecordBuilder& Add(const char* name, M S::*member) {
        fields.push_back(
            {name, [member](S& s, const Json& j, LoadContext& ctx) { Codec<M>::Read(j, s.*member, ctx); },
             [member](const S& s, SaveContext& ctx) { return Codec<M>::Write(s.*member, ctx); }});
        return *this;
    }
    std::vector<Field> fields;
};

template <class S>
struct Codec<S, std::enable_if_t<detail::Record<S>>> {
    static const RecordBuilder<S>& Fields() {
        // Built on the first use of S and constant from then on, so the Field pointers handed out
        // by Find stay valid. The language makes this first initialisation happen once even when
        // several threads arrive together.
        static const RecordBuilder<S> builder = [] {
            RecordBuilder<S> b;
            S::DescribeRecord(b);
            return b;
        }();
        return builder;
    }
    // Walks the keys of the content, not the fields of the record, so a member the content leaves
    // out keeps the value it had in `out`. A key with no matching field is an error, which catches
    // misspelt names.
    static void Read(const Json& j, S& out, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object, found " + JsonText::Quote(j));
        const std::string field = ctx.field;
        for (const auto& [key, value] : j.items()) {
            const auto* f = Find(key);
            if (!f) {
                ctx.field = field;  // the record's own place, not the field read before
                ctx.Fail("unknown field \"" + key + "\"");
            }
            // Places nest: member "pos" of the record at "spawn" is reported as "spawn.pos", and
            // inside a list as "spawn[0].pos".
            ctx.field = field + "." + key;
            f->read(out, value, ctx);
        }
        ctx.field = field;
    }
    static Json Write(const S& s, SaveContext& ctx) {
        // Every described field is written, also those still at their defaults; a record without
        // fields gives {} and not null.
        Json obj = Json::object();
        for (const auto& f : Fields().fields) obj[f.name] = f.write(s, ctx);
        return obj;
    }

private:
    static const typename RecordBuilder<S>::Field* Find(const std::string& key) {
        for (const auto& f : Fields().fields)
            if (f.name == key) return &f;
        return nullptr;
    }
};

// --- operations -------------------------------------------------------------------------------

template <class T>
struct ArgCodec {
    // Converts one argument of an authored call. Checks throw a short reason, and the handler at
    // the end adds the operation, the argument's position counted from 1 and the offending value:
    // `index` 0 is reported as "argument 1".
    static T Read(const Json& j, size_t index, const std::string& op) {
        try {
            // Tested before the integer branch because bool also counts as an integral type, and
            // would otherwise accept 1 for true.
            if constexpr (std::is_same_v<T, bool>) {
                if (!j.is_boolean()) throw std::invalid_argument("not true/false");
                return j.get<bool>();
            } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
                // Enumerations are read as an int here, so in a call they are given by number and
                // not by name, and the value is not checked against EnumNames.
                if (!j.is_number_integer()) throw std::invalid_argument("not an integer");
                using Number = std::conditional_t<std::is_enum_v<T>, int, T>;
                if (!FitsInteger<Number>(j)) throw std::invalid_argument("out of range");
                return static_cast<T>(j.get<Number>());
            } else if constexpr (std::is_floating_point_v<T>) {
                if (!j.is_number()) throw std::invalid_argument("not a number");
                if constexpr (std::is_same_v<T, float>) {
                    float value = 0.0f;
                    if (!ReadFiniteFloat(j, value)) throw std::invalid_argument("out of range");
                    return value;
                } else {
                    return j.get<T>();
                }
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (!j.is_string()) throw std::invalid_argument("not a text");
                return j.get<std::string>();
            } else if constexpr (std::is_same_v<T, Vec3>) {
                if (!j.is_array() || j.size() != 3) throw std::invalid_argument("not [x, y, z]");
                return Vec3{ArgCodec<float>::Read(j[0], index, op), ArgCodec<float>::Read(j[1], index, op),
                            ArgCodec<float>::Read(j[2], index, op)};
            } else {
                // The condition depends on T, so it fails only when an operation with an
                // unsupported parameter type is described, not whenever the header is included.
                static_assert(sizeof(T) == 0, "argument type not supported by authored calls");
            }
        } catch (const std::exception& e) {
            throw std::invalid_argument(op + ": argument " + std::to_string(index + 1) + " " +
                                        JsonText::Quote(j) + " is " + e.what());
        }
    }
};

/// Describes one component type: its fields and its public operations, by their content names.
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // C is the class that declares the member, which may be a base of the described type. The
    // stored functions cast the Behaviour to C without a check at run time, so they may only be
    // given objects of a type that has this field.
    template <class C, class M>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<Behaviour, C>);
        _info.fields.push_back({name,
                                [member](Behaviour& b, const Json& j, LoadContext& ctx) {
                                    Codec<M>::Read(j, static_cast<C&>(b).*member, ctx);
                                },
                                [member](const Behaviour& b, Json& out, SaveContext& ctx) {
                                    out = Codec<M>::Write(static_cast<const C&>(b).*member, ctx);
                                }});
        return *this;
    }

    /// An int field that sizes memory (a pool, a trail, clones made at load): content outside
    /// min..max is a content error instead of an allocation without bound.
    template <class C>
    TypeBuilder& Field(const char* name, int C::*member, int min, int max) {
        static_assert(std::is_base_of_v<Behaviour, C>);
        _info.fields.push_back({name,
                                [member, min, max](Behaviour& b, const Json& j, LoadContext& ctx) {
                                    // Read into a local first, so a refused value never reaches
                                    // the component. Both bounds are allowed: with 1..64, 64
                                    // passes and 65 fails. Writing does not check the range.
                                    int value = 0;
                                    Codec<int>::Read(j, value, ctx);
                                    if (value < min || value > max)
                                        ctx.Fail(std::to_string(value) + " is outside " +
                                                 std::to_string(min) + ".." + std::to_string(max));
                                    static_cast<C&>(b).*member = value;
                                },
                                [member](const Behaviour& b, Json& out, SaveContext& ctx) {
                                    out = Codec<int>::Write(static_cast<const C&>(b).*member, ctx);
                                }});
        return *this;
    }

    // The parameter types come from the method pointer, and const methods do not match this form.
    // The method's return value is dropped. The name is copied into a string because the stored
    // function uses it in errors long after this call.
    template <class C, class R, class... A>
    TypeBuilder& Operation(const char* name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<Behaviour, C>);
        const std::string opName = name;
        _info.operations.push_back({name, sizeof...(A), [fn, opName](Behaviour& b, const Json* args) {
                                        Invoke<C, R, A...>(static_cast<C&>(b), fn, args, opName,
                                                           std::index_sequence_for<A...>{});
                                    }});
        return *this;
    }

private:
    template <class C, class R, class... A, size_t... I>
    static void Invoke(C& target, R (C::*fn)(A...), const Json* args, const std::string& op,
                       std::index_sequence<I...>) {
        // A null pointer or anything but a list counts as no arguments. That suits an operation
        // without parameters, which then never touches `args`; an operation with two parameters
        // given [1] throws "takes 2 argument(s), 1 given".
        const size_t given = args && args->is_array() ? args->size() : 0;
        if (given != sizeof...(A))
            throw std::invalid_argument(op + " takes " + std::to_string(sizeof...(A)) + " argument(s), " +
                                        std::to_string(given) + " given");
        (target.*fn)(ArgCodec<std::decay_t<A>>::Read((*args)[I], I, op)...);
    }

    TypeInfo& _info;
};

// T needs a default constructor and a static Describe(TypeBuilder&). The TypeInfo is inserted only
// after Describe has filled it.
template <class T>
void TypeRegistry::Add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    // The factory keeps this plain pointer. Moving the unique_ptr into Insert passes on ownership
    // without changing the address, so the pointer holds for as long as the TypeInfo itself lives.
    TypeInfo* raw = info.get();
    info->create = [raw]() -> std::unique_ptr<Behaviour> {
        auto b = std::make_unique<T>();
        Tag(*b, *raw);
        return b;
    };
    TypeBuilder builder(*info);
    T::Describe(builder);
    Insert(std::move(info));
}

}  // namespace sleigh

#include "platform/content/AuthoredCall.h"
#include "platform/content/ObjectTemplate.h"

namespace sleigh {

/// Templates: "templates/x.json" (a template file) or "Path/In/Unit" (an object used as a template).
template <>
struct Codec<ObjectTemplate> {
    static void Read(const Json& j, ObjectTemplate& out, LoadContext& ctx);
    static Json Write(const ObjectTemplate& t, SaveContext& ctx);
};

// Declared in this header because a specialisation must be visible before its first use: a field
// such as SceneEvents::onFirstFrame reaches it through the vector codec.
template <>
struct Codec<AuthoredCall> {
    static void Read(const Json& j, AuthoredCall& out, LoadContext& ctx);
    static Json Write(const AuthoredCall& c, SaveContext& ctx);
};

}  // namespace sleigh
