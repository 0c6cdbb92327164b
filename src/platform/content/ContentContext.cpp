/*
 * Converts between JSON values and live fields, and keeps the position that content errors report.
 * While a unit is read, the codecs check each value and call LoadContext::Fail(), which throws
 * with the file, object path and field current at that moment. References to objects are texts
 * such as "Root/Child#2", looked up from the unit's roots, so those must be filled in before the
 * deferred resolutions run. While a unit is written, SaveContext::PathOf() makes such texts, and a
 * clone records the objects outside it by identity instead.
 */
#include "platform/content/ContentContext.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"

namespace sleigh {
namespace {

/// "Name#2" → ("Name", 2); "Name" → ("Name", 0).
std::pair<std::string_view, int> SplitIndex(std::string_view part) {
    const size_t hash = part.rfind('#');
    if (hash == std::string_view::npos) return {part, 0};
    int k = 0;
    // A character that is not a digit makes the '#' part of the name: "Door#b" stays whole, with
    // index 0.
    for (char c : part.substr(hash + 1)) {
        if (c < '0' || c > '9') return {part, 0};
        k = k * 10 + (c - '0');
    }
    return {part.substr(0, hash), k};
}

template <class List>
SceneObject* NthNamed(const List& list, std::string_view part) {
    const auto [name, k] = SplitIndex(part);
    int seen = 0;
    for (const auto& item : list) {
        SceneObject* o = &*item;
        // The count rises only on a name match, because && stops before seen++ otherwise. For
        // "Box#1" among Box, Lid, Box, the first Box raises seen to 1 and the third item is
        // returned.
        if (o->name == name && seen++ == k) return o;
    }
    return nullptr;
}

std::string Segment(const SceneObject& object, const std::vector<const SceneObject*>* roots) {
    // Counts the earlier siblings of the same name; zero is left off, so the first "Box" is "Box"
    // and the next "Box#1". The roots are used just for an object without a parent.
    int index = 0;
    auto count = [&](const SceneObject* sibling) {
        if (sibling == &object) return true;
        if (sibling->name == object.name) ++index;
        return false;
    };
    if (object.Parent()) {
        for (const auto& s : object.Parent()->Children())
            if (count(s.get())) break;
    } else if (roots) {
        for (const SceneObject* s : *roots)
            if (count(s)) break;
    }
    return index == 0 ? object.name : object.name + "#" + std::to_string(index);
}

/// The slot or generation of a reference to a live object: a whole number that fits 32 bits.
uint32_t ReadLiveNumber(const Json& reference, const char* key, const LoadContext& ctx) {
    const Json& number = reference[key];
    // Negative numbers and fractions are not stored as unsigned, so they fail here before get()
    // could convert them to some other slot.
    if (!number.is_number_unsigned() || number.get<uint64_t>() > UINT32_MAX)
        ctx.Fail(std::string("\"") + key + "\" of a live reference must be a whole number, found " +
                 JsonText::Quote(number));
    return number.get<uint32_t>();
}

}  // namespace

void LoadContext::Fail(const std::string& message) const { throw ContentError(Where() + ": " + message); }

std::string LoadContext::Where() const {
    std::string text = file;
    if (!objectPath.empty()) text += ": " + objectPath;
    if (!field.empty()) text += ": " + field;
    return text;
}

void LoadContext::ResolveDeferred() {
    // Resolutions may not add more; run them in order.
    for (size_t i = 0; i < _deferred.size(); ++i) _deferred[i](*this);
    _deferred.clear();
}

SceneObject* LoadContext::FindPath(const std::string& path) const {
    std::string_view rest = path;
    if (rest.empty()) return nullptr;
    size_t slash = rest.find('/');
    // Without a slash, substr(0, npos) takes the whole text, so the path is a single root name and
    // the loop does not run.
    SceneObject* node = NthNamed(roots, rest.substr(0, slash));
    while (node && slash != std::string_view::npos) {
        rest = rest.substr(slash + 1);
        slash = rest.find('/');
        node = NthNamed(node->Children(), rest.substr(0, slash));
    }
    return node;
}

std::string SaveContext::PathOf(const SceneObject& target) const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &target; o; o = o->Parent()) chain.push_back(o);
    const SceneObject* top = chain.back();
    bool inUnit = false;
    for (const SceneObject* r : roots) inUnit = inUnit || r == top;
    if (!inUnit) {
        // A clone's root may have a parent outside the unit: cut the chain at a root.
        inUnit = false;
        for (size_t i = 0; i < chain.size() && !inUnit; ++i)
            for (const SceneObject* r : roots)
                if (chain[i] == r) {
                    // Drops everything above the matching root. With Gun as the root and Barrel as
                    // the target, the chain Barrel, Gun, Arm, Player shrinks to Barrel, Gun.
                    chain.resize(i + 1);
                    inUnit = true;
                    break;
                }
        if (!inUnit) return {};
    }
    std::string path;
    for (size_t i = chain.size(); i-- > 0;) {
        if (!path.empty()) path += '/';
        path += Segment(*chain[i], i + 1 == chain.size() ? &roots : nullptr);
    }
    return path;
}

SceneObject* ResolveObjectRef(const Json& value, LoadContext& ctx, std::string* componentType) {
    // A reference from a clone to something outside it. The map finds the object by slot, and the
    // full identity, generation included, decides whether it is still alive; an unlisted slot or a
    // dead object gives null, not an error.
    if (value.is_object() && value.contains("$live")) {
        const ObjectIdentity id{ReadLiveNumber(value, "$live", ctx),
                                value.contains("$gen") ? ReadLiveNumber(value, "$gen", ctx) : 0u};
        const auto it = ctx.liveObjects.find(id.index);
        if (it == ctx.liveObjects.end()) return nullptr;
        return id.Alive() ? it->second : nullptr;
    }
    if (!value.is_string()) ctx.Fail("a reference is a path text, found " + JsonText::Quote(value));
    std::string path = value.get<std::string>();
    const size_t colon = path.find(':');
    // The first colon splits: "Hud/Bar:Gauge" gives the path "Hud/Bar" and the type "Gauge". The
    // type is cut off even when the caller does not ask for it, as it is no part of the path.
    if (colon != std::string::npos) {
        if (componentType) *componentType = path.substr(colon + 1);
        path.resize(colon);
    }
    return ctx.FindPath(path);
}

Json ObjectRefToJson(const SceneObject* target, SaveContext& ctx, const char* componentType) {
    if (!target) return nullptr;
    const std::string path = ctx.PathOf(*target);
    if (!path.empty()) return componentType ? path + ":" + componentType : path;
    // Outside the unit no path exists, so a clone keeps the target by slot and generation. The map
    // filled here must be handed to the LoadContext that builds the copy, or ResolveObjectRef()
    // finds nothing and returns null.
    if (ctx.mode == SaveContext::Mode::Clone) {
        const ObjectIdentity id = target->Identity();
        ctx.liveObjects[id.index] = const_cast<SceneObject*>(target);
        return Json{{"$live", id.index}, {"$gen", id.generation}};
    }
    return nullptr;  // a scene file cannot point into another scene
}

Behaviour* FindComponentByTypeName(const SceneObject& object, const std::string& typeName) {
    for (const auto& b : object.Behaviours())
        if (b->TypeName() == typeName) return b.get();
    return nullptr;
}

void ReadFloats(const Json& j, float* out, int minCount, int maxCount, LoadContext& ctx) {
    // A value that is not an array counts as -1, so it fails the same range check as a list of the
    // wrong length.
    const int n = j.is_array() ? static_cast<int>(j.size()) : -1;
    if (n < minCount || n > maxCount) {
        ctx.Fail("expected " + std::to_string(minCount) +
                 (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, found " +
                 JsonText::Quote(j));
    }
    // Entries of out past the n-th are left alone, so callers preset them with the defaults for
    // numbers left out.
    for (int i = 0; i < n; ++i) {
        const Json& number = j[static_cast<size_t>(i)];
        if (!number.is_number()) ctx.Fail("expected numbers, found " + JsonText::Quote(j));
        if (!ReadFiniteFloat(number, out[i]))
            ctx.Fail("number " + JsonText::Quote(number) + " is beyond the range of a float");
    }
}

void Codec<Rgba>::Read(const Json& j, Rgba& out, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        auto hex = [&](size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        // hex() runs only after this check, so stoi meets two hex digits each time. "#ff8000"
        // gives 1, 128/255 (about 0.5), 0 and an alpha of 1.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) ctx.Fail("colour \"" + s + "\" is not #rrggbb or #rrggbbaa");
        out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    // The last 1 is the alpha of a colour given as three numbers.
    float f[4] = {1, 1, 1, 1};
    ReadFloats(j, f, 3, 4, ctx);
    out = {f[0], f[1], f[2], f[3]};
}

void Codec<AnimationCurve>::Read(const Json& j, AnimationCurve& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("a curve is a list of [time, value] or [time, value, in, out] keys");
    std::vector<AnimationCurve::Keyframe> keys;
    for (const auto& k : j) {
        // A key of two numbers keeps both tangents at 0; a third number sets just the incoming
        // one.
        float f[4] = {0, 0, 0, 0};
        ReadFloats(k, f, 2, 4, ctx);
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    try {
        out = AnimationCurve(std::move(keys));
    } catch (const std::exception& e) {
        // The curve's own error does not know where the keys came from, so it is raised again with
        // the file, object and field.
        ctx.Fail(e.what());
    }
}

Json Codec<AnimationCurve>::Write(const AnimationCurve& c, SaveContext&) {
    Json arr = Json::array();
    for (const auto& k : c.Keys()) arr.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return arr;
}

void Codec<ObjectTemplate>::Read(const Json& j, ObjectTemplate& out, LoadContext& ctx) {
    // Cleared first, so that null or a new value leaves nothing of an earlier one behind.
    out = ObjectTemplate{};
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("a template is a file path or an object path, found " + JsonText::Quote(j));
    const std::string text = j.get<std::string>();
    // The ending alone tells a template file from an object path in this unit. A bare ".json" has
    // five characters and is taken as an object path.
    if (text.size() > 5 && text.ends_with(".json")) {
        try {
            out = ctx.library.Template(text);
        } catch (const std::exception& e) {
            ctx.Fail(e.what());
        }
        return;
    }
    Codec<Ref<SceneObject>>::Read(j, out.live, ctx);
}

Json Codec<ObjectTemplate>::Write(const ObjectTemplate& t, SaveContext& ctx) {
    if (!t.file.empty()) return t.file;
    return Codec<Ref<SceneObject>>::Write(t.live, ctx);
}

void Codec<AuthoredCall>::Read(const Json& j, AuthoredCall& out, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("call") || !j["call"].is_string())
        ctx.Fail("a call is {\"target\": path, \"call\": operation, \"args\": [...]}, found " +
                 JsonText::Quote(j));
    out.call = j["call"].get<std::string>();
    if (j.contains("component") && !j["component"].is_string())
        ctx.Fail("\"component\" must be a type name, found " + JsonText::Quote(j["component"]));
    out.component = j.value("component", std::string());
    const Json args = j.value("args", Json::array());
    if (!args.is_array()) ctx.Fail("\"args\" must be a list, found " + JsonText::Quote(args));
    // Kept as text, which AuthoredCall::Invoke() parses again at each call.
    out.argsJson = args.dump();
    if (!j.contains("target")) ctx.Fail("a call needs a \"target\"");
    const Json& target = j["target"];
    // A leading '$' marks a target that is looked up when the call runs, so no reference is read
    // for it. The length test makes "$find:", six characters, fail without a type name after it.
    if (target.is_string() && target.get<std::string>().rfind('$', 0) == 0) {
        out.targetQuery = target.get<std::string>();
        const bool known = out.targetQuery == "$self" || out.targetQuery == "$other" ||
                           (out.targetQuery.rfind("$find:", 0) == 0 && out.targetQuery.size() > 6);
        if (!known)
            ctx.Fail("unknown call target " + JsonText::Quote(target) +
                     " (use a path, $self, $other or $find:Type)");
        return;
    }
    Codec<Ref<SceneObject>>::Read(target, out.target, ctx);
}

Json Codec<AuthoredCall>::Write(const AuthoredCall& c, SaveContext& ctx) {
    Json j = Json::object();
    j["target"] = c.targetQuery.empty() ? Codec<Ref<SceneObject>>::Write(c.target, ctx) : Json(c.targetQuery);
    if (!c.component.empty()) j["component"] = c.component;
    j["call"] = c.call;
    j["args"] = Json::parse(c.argsJson);
    return j;
}

}  // namespace sleigh
