/*
 * Turns JSON scenes and templates into SceneObject trees and writes live trees back as JSON.
 * Parsed files sit in a cache keyed by path text, filled from disk, from a background prefetch or
 * from parallel validation. A unit is built in two passes: objects are created and their fields
 * read while references are deferred, then the references resolve once the whole unit exists.
 * Templates are units of their own, built and resolved before the entry that places them is
 * applied on top. Cloning takes the same route, through a snapshot of the live object, and the
 * Engine adopts the finished root.
 */
#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/content/ContentContext.h"
#include "platform/content/ContentLimits.h"
#include "platform/content/JsonText.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/ThreadBudget.h"
#include "platform/render/StaticBatch.h"

namespace sleigh {
namespace {

// The keys ApplyEntry accepts on an object. Anything else fails the load, so a new key has to be
// listed here as well as read there.
const char* const kObjectKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                   "scale", "components", "children", "template"};

bool IsObjectKey(const std::string& key) {
    for (const char* k : kObjectKeys)
        if (key == k) return true;
    return false;
}

/// Leaves the template being built, also when its build fails.
struct TemplateExit {
    // Create this after EnterTemplate has returned: that call can throw before it pushes, and the
    // pop would then remove the entry of an outer template.
    std::vector<std::string>& chain;
    ~TemplateExit() { chain.pop_back(); }
};

// Extends the path in place, so reading a unit reuses one buffer instead of building a text per object.
void AppendChild(std::string& path, const std::string& name) {
    // No slash before a root: "" and "Root" give "Root", then "Leaf" gives "Root/Leaf". ApplyEntry
    // cuts the path back to its earlier length when the object is done.
    if (!path.empty()) path += '/';
    path += name;
}

}  // namespace

// Pushes `file` on the chain of templates now being built, or fails at the object the context
// points at. With a, b, c on the chain, entering b again reports "b -> c -> b".
void ContentLibrary::EnterTemplate(const std::string& file, const LoadContext& ctx) {
    const auto again = std::find(_templateChain.begin(), _templateChain.end(), file);
    if (again != _templateChain.end()) {
        std::string chain;
        for (auto it = again; it != _templateChain.end(); ++it) chain += *it + " -> ";
        ctx.Fail("the template places itself (" + chain + file + ")");
    }
    // Tested before the push, so the chain never holds more than kMaxTemplateDepth files.
    if (static_cast<int>(_templateChain.size()) >= ContentLimits::kMaxTemplateDepth)
        ctx.Fail("templates place templates deeper than " + std::to_string(ContentLimits::kMaxTemplateDepth) +
                 " levels");
    _templateChain.push_back(file);
}

ContentLibrary::ContentLibrary(Engine& engine, std::filesystem::path contentDir)
    : _engine(engine), _dir(std::move(contentDir)) {}

// Posted jobs reach `_worker` through `this`, so the worker is stopped while the members still
// exist.
ContentLibrary::~ContentLibrary() { _worker.Stop(); }

// Looks in the cache, then among the prefetched files, then on disk. A read that throws caches
// nothing, so the next call tries again. The reference is good until the path leaves `_files`,
// which Release, ReadBuildList and a failed Template all cause.
const Json& ContentLibrary::File(const std::string& path) {
    const auto cached = _files.find(path);
    if (cached != _files.end()) return *cached->second;
    std::shared_ptr<const Json> parsed = TakePrefetched(path);
    if (!parsed) {
        parsed = std::make_shared<const Json>(JsonText::ReadFile((_dir / path).string(), path));
        ++_filesRead;
    }
    return *(_files[path] = std::move(parsed));
}

// Hands over a prefetched parse once: the entry leaves the list whatever came of it. Null means
// that the file was not prefetched, its parse failed or its job was dropped, and in each case
// File() reads it itself.
std::shared_ptr<const Json> ContentLibrary::TakePrefetched(const std::string& path) {
    const auto it = std::find_if(_prefetched.begin(), _prefetched.end(),
                                 [&](const PrefetchedFile& f) { return f.path == path; });
    if (it == _prefetched.end()) return nullptr;
    // Moved out first, because the erase destroys the list entry that holds the future.
    const auto parsed = std::move(it->parsed);
    _prefetched.erase(it);
    try {
        return parsed.get();  // waits while the worker still parses it
    } catch (const std::future_error&) {
        return nullptr;  // the job was dropped (shutdown, or no thread could be started)
    }
}

// Starts parsing a file on the worker and then runs `then` on the result. For a cached file just
// `then` is posted; for a path already in the list nothing is, and the step given with the earlier
// request stands.
void ContentLibrary::Prefetch(const std::string& path, PrefetchStep then) {
    if (!ThreadBudget::Threaded()) return;  // no worker: the load reads and builds what it needs itself
    if (const auto cached = _files.find(path); cached != _files.end()) {
        if (then)
            _worker.Post([json = cached->second, then = std::move(then), this] { then(*json, _worker); });
        return;
    }
    for (const PrefetchedFile& f : _prefetched)
        if (f.path == path) return;
    // A full list forgets its oldest entry. That job may still run, but its result is no longer
    // found and File() reads the file again.
    if (_prefetched.size() >= kMaxPrefetched) _prefetched.erase(_prefetched.begin());
    // Once this call returns, the job alone owns the promise. If the job is destroyed without
    // running, the promise breaks and a waiting load gets a future_error instead of waiting
    // forever.
    auto promise = std::make_shared<std::promise<std::shared_ptr<const Json>>>();
    _prefetched.push_back({path, promise->get_future().share()});
    _worker.Post([promise, file = (_dir / path).string(), path, then = std::move(then), this] {
        std::shared_ptr<const Json> json;
        try {
            json = std::make_shared<const Json>(JsonText::ReadFile(file, path, &_worker.StopFlag()));
        } catch (const std::exception&) {
            // Silent (a broken file, or a shutdown): File() reads it again and reports any error.
        }
        // Set after a failure too, as null, since a load may be waiting for it. It comes before
        // `then`, so that load need not wait for the follow-up step as well.
        promise->set_value(json);
        if (json && then && !_worker.Stopping()) then(*json, _worker);
    });
}

// Gives up the cache's share of a tree. Templates handed out earlier share ownership and keep it
// alive, but a plain reference from File() must not be used after this.
void ContentLibrary::Release(const std::string& path) {
    const auto held = _files.find(path);
    if (held == _files.end()) return;
    // A scene's tree is hundreds of thousands of small blocks: freeing them is left to the worker.
    _worker.Post([json = std::move(held->second)]() mutable { json.reset(); });
    _files.erase(held);
}

std::vector<std::string> ContentLibrary::ReadBuildList(const std::string& file) const {
    // Forgets the cached copy, so that a list edited since the last call is read anew.
    const_cast<ContentLibrary*>(this)->_files.erase(file);
    const Json& j = const_cast<ContentLibrary*>(this)->File(file);
    // Takes {"scenes": [...]} or a bare list. An object without "scenes" gives null, which the
    // next check rejects. The result is a temporary copy, kept alive by the reference.
    const Json& list = j.is_object() ? j.value("scenes", Json()) : j;
    if (!list.is_array() || list.empty())
        throw ContentError(file + ": \"scenes\" must be a non-empty list of paths");
    std::vector<std::string> scenes;
    for (const auto& s : list) {
        if (!s.is_string()) throw ContentError(file + ": scenes: " + JsonText::Quote(s) + " is not a path");
        scenes.push_back(s.get<std::string>());
    }
    return scenes;
}

std::vector<std::unique_ptr<SceneObject>> ContentLibrary::BuildScene(const std::string& path) {
    const Json& j = File(path);
    LoadContext ctx(*this, path);
    // The lookup below is on a const Json, where a missing key is undefined behaviour rather than
    // an exception, so its presence has to be established first.
    if (!j.is_object() || !j.contains("objects")) ctx.Fail("a scene is {\"objects\": [...]}");
    return BuildUnit(j["objects"], ctx);
}

// Builds like BuildScene but from a text in memory: `name` stands where errors show a file, and
// the parsed tree is not cached.
std::vector<std::unique_ptr<SceneObject>> ContentLibrary::BuildFromText(const std::string& text,
                                                                        const std::string& name) {
    LoadContext ctx(*this, name);
    const Json j = JsonText::Parse(text, name);
    if (!j.is_object() || !j.contains("objects")) ctx.Fail("a scene is {\"objects\": [...]}");
    return BuildUnit(j["objects"], ctx);
}

// Builds the roots in order, then resolves references, so an object may refer to one further down
// the list. If anything throws, the roots built so far are freed with the vector.
std::vector<std::unique_ptr<SceneObject>> ContentLibrary::BuildUnit(const Json& objects, LoadContext& ctx) {
    if (!objects.is_array()) ctx.Fail("\"objects\" must be a list");
    std::vector<std::unique_ptr<SceneObject>> roots;
    try {
        for (const auto& entry : objects) {
            ctx.objectPath.clear();
            roots.push_back(BuildObject(entry, ctx));
            // A plain pointer is enough: when `roots` grows, the unique_ptrs move but the objects
            // stay where they are.
            ctx.roots.push_back(roots.back().get());
        }
        // Otherwise an error while resolving could name the last field read.
        ctx.field.clear();
        ctx.ResolveDeferred();
    } catch (const Json::exception& e) {
        // A codec that missed a type check; the context still points at the object and field it read.
        ctx.Fail(std::string("unreadable value: ") + e.what());
    }
    return roots;
}

// A placed template may leave out "name" and keep the template's own, so the name is demanded
// after that case has been sent off.
std::unique_ptr<SceneObject> ContentLibrary::BuildObject(const Json& entry, LoadContext& ctx) {
    if (!entry.is_object()) ctx.Fail("an object is a JSON object, found " + JsonText::Quote(entry));
    if (entry.contains("template")) return BuildFromTemplate(entry, ctx);
    if (!entry.contains("name") || !entry["name"].is_string()) ctx.Fail("an object needs a \"name\" text");
    auto object = std::make_unique<SceneObject>(entry["name"].get<std::string>());
    ApplyEntry(*object, entry, ctx, false);
    return object;
}

std::unique_ptr<SceneObject> ContentLibrary::BuildFromTemplate(const Json& entry, LoadContext& ctx) {
    if (!entry["template"].is_string()) ctx.Fail("\"template\" must be a file path");
    const std::string path = entry["template"].get<std::string>();
    std::unique_ptr<SceneObject> root;
    try {
        // The current depth goes along, so the limit on nested children counts through templates
        // instead of starting again inside each.
        root = BuildTemplateObject(Template(path), ctx.depth);
    } catch (const ContentError& e) {
        // Reported again from the placing object, so an error deep in nested templates lists each
        // placement on the way to it.
        ctx.Fail(std::string("template ") + e.what());
    }
    ApplyEntry(*root, entry, ctx, true);
    // Snapshot writes this entry back in place of the expanded tree. It is a copy because the
    // file's own tree may be released while the object lives on.
    root->_authoredEntry = std::make_shared<const Json>(entry);
    return root;
}

// Lays an entry over an object, new or just built from a template. Absent keys leave the object as
// it is, and children are added after those it already has. The name goes first, so later errors
// show the path under the final name.
void ContentLibrary::ApplyEntry(SceneObject& object, const Json& entry, LoadContext& ctx, bool fromTemplate) {
    const size_t parentLength = ctx.objectPath.size();
    if (entry.contains("name")) {
        if (!entry["name"].is_string()) ctx.Fail("\"name\" must be a text");
        object.name = entry["name"].get_ref<const std::string&>();
    }
    AppendChild(ctx.objectPath, object.name);
    ctx.field.clear();
    for (const auto& [key, value] : entry.items())
        if (!IsObjectKey(key)) ctx.Fail("unknown object key \"" + key + "\"");
    if (entry.contains("tag")) Codec<std::string>::Read(entry["tag"], object.tag, ctx);
    if (entry.contains("active")) {
        ctx.field = "active";
        Codec<bool>::Read(entry["active"], object._activeSelf, ctx);
    }
    SceneNode& node = object.Node();
    if (entry.contains("position")) {
        ctx.field = "position";
        Vec3 p;
        Codec<Vec3>::Read(entry["position"], p, ctx);
        node.SetLocalPosition(p);
    }
    if (entry.contains("rotation")) {
        ctx.field = "rotation";
        Quat q;
        Codec<Quat>::Read(entry["rotation"], q, ctx);
        node.SetLocalRotation(q);
    }
    if (entry.contains("scale")) {
        ctx.field = "scale";
        Vec3 s;
        Codec<Vec3>::Read(entry["scale"], s, ctx);
        node.SetLocalScale(s);
    }
    ctx.field.clear();
    if (entry.contains("components")) ReadComponents(object, entry["components"], ctx, fromTemplate);
    if (entry.contains("children")) {
        const Json& children = entry["children"];
        if (!children.is_array()) ctx.Fail("\"children\" must be a list");
        // Objects at depth kMaxObjectDepth may not have a "children" key, even with an empty list.
        // A root at depth 0 can therefore have kMaxObjectDepth levels below it.
        if (ctx.depth >= ContentLimits::kMaxObjectDepth)
            ctx.Fail("children nest deeper than " + std::to_string(ContentLimits::kMaxObjectDepth) +
                     " levels");
        object._children.reserve(children.size());
        ++ctx.depth;
        for (const auto& c : children) {
            std::unique_ptr<SceneObject> child = BuildObject(c, ctx);  // leaves the path as it found it
            child->_parent = &object;
            object._children.push_back(std::move(child));
        }
        --ctx.depth;
    }
    ctx.objectPath.resize(parentLength);
}

// Adds the listed components or, with `merge`, changes the fields of those the template brought.
// Without `merge`, two entries of one type make two components; with it, an entry whose type is
// found edits that component and leaves its unnamed fields alone.
void ContentLibrary::ReadComponents(SceneObject& object, const Json& list, LoadContext& ctx, bool merge) {
    if (!list.is_array()) ctx.Fail("\"components\" must be a list");
    const TypeRegistry& registry = _engine.Registry();
    object._behaviours.reserve(object._behaviours.size() + list.size());
    for (const auto& item : list) {
        ctx.field.clear();
        if (!item.is_object() || !item.contains("type") || !item["type"].is_string())
            ctx.Fail("a component is {\"type\": name, fields...}, found " + JsonText::Quote(item));
        const std::string& type = item["type"].get_ref<const std::string&>();
        const TypeInfo* info = registry.Find(type);
        if (!info) ctx.Fail("unknown component \"" + type + "\"");
        Behaviour* target = merge ? FindComponentByTypeName(object, type) : nullptr;
        if (!target) {
            std::unique_ptr<Behaviour> created = info->create();
            // Set before the fields are read, so their readers already find the owner.
            created->_owner = &object;
            target = created.get();
            object._behaviours.push_back(std::move(created));
        }
        for (const auto& [key, value] : item.items()) {
            if (key == "type") continue;
            // Has to precede the lookup: the "unknown field" error relies on it to say which
            // field.
            ctx.field.assign(type).append(".").append(key);
            // Belongs to every component rather than to a type's field list, so FindField is not
            // asked for it.
            if (key == "enabled") {
                bool enabled = true;
                Codec<bool>::Read(value, enabled, ctx);
                target->_enabled = enabled;
                continue;
            }
            const FieldInfo* field = info->FindField(key);
            if (!field) ctx.Fail("unknown field");
            field->read(*target, value, ctx);
        }
    }
    ctx.field.clear();
}

// Loads the .json files directly in `folder` and returns how many succeeded. A folder that cannot
// be opened counts as empty and gives 0.
int ContentLibrary::LoadTemplates(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_dir / folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes the load order the same everywhere.
    std::sort(names.begin(), names.end());
    int loaded = 0;
    for (const std::string& name : names) {
        try {
            // The cache key is this exact text, so a scene has to spell the path the same way to
            // profit from the load.
            Template(folder + "/" + name);
            ++loaded;
        } catch (const std::exception&) {
            // Reported again, with the object that names it, when a scene uses it.
        }
    }
    return loaded;
}

ObjectTemplate ContentLibrary::Template(const std::string& path) {
    // Asked before File(), which puts the path in the cache.
    const bool known = _files.count(path) != 0;
    const Json& j = File(path);
    if (!j.is_object() || !j.contains("object") || !j["object"].is_object())
        throw ContentError(path + ": a template is {\"object\": {...}}");
    ObjectTemplate t;
    t.file = path;
    // Points at the "object" part but shares ownership of the whole file, so the template outlives
    // a Release.
    t.object = std::shared_ptr<const Json>(_files[path], &j["object"]);
    if (!known) {
        // Reports a broken template when it is first named, and again each time it is named after.
        std::unique_ptr<SceneObject> built;
        try {
            // A trial build, thrown away after the batching below has looked at it; callers build
            // their own copy.
            built = BuildTemplateObject(t);
        } catch (...) {
            // With the path left in the cache, the next call would take the template for checked
            // and skip the trial build.
            _files.erase(path);
            throw;
        }
        if (auto batched = StaticBatch::Apply(*t.object, *built, path, _engine.Meshes()))
            _batched[path] = std::move(batched);
        else
            _batched.erase(path);
    }
    // The batched form, where there is one, replaces the authored object for callers.
    if (const auto batched = _batched.find(path); batched != _batched.end()) t.object = batched->second;
    return t;
}

// Builds a fresh tree from a template file or, for a live object, from a snapshot of it.
// References are resolved before it returns, so those within the template bind to this copy.
std::unique_ptr<SceneObject> ContentLibrary::BuildTemplateObject(const ObjectTemplate& tmpl, int depth) {
    if (tmpl.object) {
        LoadContext sub(*this, tmpl.file);
        sub.depth = depth;
        // Stops a template that places itself: at the second naming it is already cached, so
        // Template() returns it without a trial build and the recursion ends here.
        EnterTemplate(tmpl.file, sub);
        const TemplateExit exit{_templateChain};
        std::unique_ptr<SceneObject> root;
        try {
            root = BuildObject(*tmpl.object, sub);
            sub.roots = {root.get()};
            sub.field.clear();
            sub.ResolveDeferred();
        } catch (const Json::exception& e) {
            sub.Fail(std::string("unreadable value: ") + e.what());
        }
        return root;
    }
    const SceneObject* source = tmpl.live.Get();
    if (!source) throw NullReference("template " + tmpl.Describe());
    SaveContext sc;
    sc.mode = SaveContext::Mode::Clone;
    sc.roots = {source};
    const Json snapshot = Snapshot(*source, sc);
    LoadContext lc(*this, "clone of " + source->Path());
    // Targets outside the cloned tree cannot be found by path in the new unit; the snapshot
    // collected them by slot, and the clone goes on pointing at the same objects.
    lc.liveObjects = sc.liveObjects;
    std::unique_ptr<SceneObject> root = BuildObject(snapshot, lc);
    lc.roots = {root.get()};
    lc.field.clear();
    lc.ResolveDeferred();
    return root;
}

SceneObject& ContentLibrary::Instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation) {
    return Instantiate(tmpl, position, rotation, _engine.ActiveScene());
}

SceneObject& ContentLibrary::Instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation,
                                         Scene& scene) {
    std::unique_ptr<SceneObject> root = BuildTemplateObject(tmpl);
    // Placed before the engine adopts it, so it enters the scene at its final position. Its scale
    // stays the template's.
    root->Node().SetLocalPosition(position);
    root->Node().SetLocalRotation(rotation);
    return _engine.AdoptRoot(scene, std::move(root), true);
}

// Leaves the template's own position and rotation in force, now relative to `parent`.
SceneObject& ContentLibrary::Instantiate(const ObjectTemplate& tmpl, SceneNode& parent) {
    std::unique_ptr<SceneObject> root = BuildTemplateObject(tmpl);
    return _engine.AdoptChild(parent.Owner(), std::move(root), true);
}

// The copy goes under `parent`, else beside the source, else to the source's scene, else to the
// active scene. It keeps the local transform, so under a different parent it may stand elsewhere
// in the world.
SceneObject& ContentLibrary::Clone(const SceneObject& source, SceneNode* parent) {
    ObjectTemplate tmpl;
    tmpl.live = Ref<SceneObject>(const_cast<SceneObject*>(&source));
    std::unique_ptr<SceneObject> root = BuildTemplateObject(tmpl);
    if (parent) return _engine.AdoptChild(parent->Owner(), std::move(root), true);
    if (source.Parent()) return _engine.AdoptChild(*source.Parent(), std::move(root), true);
    Scene* scene = source.GetScene() ? source.GetScene() : &_engine.ActiveScene();
    return _engine.AdoptRoot(*scene, std::move(root), true);
}

Json ContentLibrary::Snapshot(const SceneObject& object, SaveContext& ctx) const {
    // In a scene file a placed template goes out as its authored entry with the current name,
    // active flag, position and rotation; its other keys stay as authored. A clone skips this and
    // is written in full.
    if (ctx.mode == SaveContext::Mode::SceneFile && object._authoredEntry) {
        Json entry = *object._authoredEntry;
        entry["name"] = object.name;
        entry["active"] = object.ActiveSelf();
        entry["position"] = Codec<Vec3>::Write(object.Node().LocalPosition(), ctx);
        entry["rotation"] = Codec<Quat>::Write(object.Node().LocalRotation(), ctx);
        return entry;
    }
    // Values equal to a new object's defaults are left out, since reading treats an absent key as
    // the default. Component fields are all written.
    Json entry = Json::object();
    entry["name"] = object.name;
    if (!object.tag.empty()) entry["tag"] = object.tag;
    if (!object.ActiveSelf()) entry["active"] = false;
    const SceneNode& node = object.Node();
    if (node.LocalPosition() != Vec3::Zero())
        entry["position"] = Codec<Vec3>::Write(node.LocalPosition(), ctx);
    if (node.LocalRotation() != Quat::Identity())
        entry["rotation"] = Codec<Quat>::Write(node.LocalRotation(), ctx);
    if (node.LocalScale() != Vec3::One()) entry["scale"] = Codec<Vec3>::Write(node.LocalScale(), ctx);
    Json components = Json::array();
    for (const auto& b : object.Behaviours()) {
        const TypeInfo* info = b->Type();
        if (!info) continue;  // built in code only: not content
        Json c = Json::object();
        c["type"] = info->name;
        if (!b->IsEnabled()) c["enabled"] = false;
        for (const auto& f : info->fields) f.write(*b, c[f.name], ctx);
        components.push_back(std::move(c));
    }
    if (!components.empty()) entry["components"] = std::move(components);
    Json children = Json::array();
    for (const auto& child : object.Children()) children.push_back(Snapshot(*child, ctx));
    if (!children.empty()) entry["children"] = std::move(children);
    return entry;
}

std::string ContentLibrary::WriteScene(const Scene& scene) const {
    SaveContext ctx;
    ctx.mode = SaveContext::Mode::SceneFile;
    // All roots are listed before the first snapshot, because an object in the first may refer to
    // one in the last and its path is looked up among them.
    for (const auto& r : scene.Roots()) ctx.roots.push_back(r.get());
    Json objects = Json::array();
    for (const auto& r : scene.Roots()) objects.push_back(Snapshot(*r, ctx));
    return JsonText::Write(Json{{"objects", std::move(objects)}}) + "\n";
}

void ContentLibrary::ValidateBuild(const std::vector<std::string>& scenes) {
    // Parsing is most of the cost and needs nothing but the file: the scenes are parsed side by side,
    // and built one by one in order as their parses come in, so the first broken one is still the one
    // reported. A parse that failed here is done again by File(), which reports it as always. The
    // helpers see only the file names and their own results, never the caches.
    const size_t count = scenes.size();
    std::vector<std::string> files(count);  // empty: parsed already, or being prefetched
    for (size_t i = 0; i < count; ++i) {
        const bool prefetching = std::any_of(_prefetched.begin(), _prefetched.end(),
                                             [&](const PrefetchedFile& f) { return f.path == scenes[i]; });
        if (!_files.count(scenes[i]) && !prefetching) files[i] = (_dir / scenes[i]).string();
    }
    std::vector<std::promise<std::shared_ptr<const Json>>> parses(count);
    // Each fetch_add hands out a different index, so no scene is parsed by two threads.
    std::atomic<size_t> next{0};
    const auto parseSome = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            std::shared_ptr<const Json> json;
            try {
                if (!files[i].empty())
                    json = std::make_shared<const Json>(JsonText::ReadFile(files[i], scenes[i]));
            } catch (const std::exception&) {
            }
            // Set for skipped and failed files too, as null; the loop below would otherwise wait
            // forever on that scene.
            parses[i].set_value(std::move(json));
        }
    };
    std::vector<std::future<std::shared_ptr<const Json>>> parsed;
    for (auto& p : parses) parsed.push_back(p.get_future());
    std::vector<ThreadBudget::Job<void>> helpers;  // joined before what they read goes
    const size_t threads = std::min<size_t>(kValidationThreads, count);
    for (size_t t = 0; t < threads; ++t) helpers.push_back(ThreadBudget::Run(parseSome));
    // One running thread is enough, as it goes on taking indices until none is left. With an empty
    // list no helper exists, and this call returns at once.
    if (std::none_of(helpers.begin(), helpers.end(), [](const auto& h) { return h.Threaded(); }))
        parseSome();  // no thread to be had: this one parses them all first
    for (size_t i = 0; i < count; ++i) {
        // Waits for this scene alone, so the first can be built while later ones still parse. A
        // scene listed twice is already cached the second time, and the spare parse is dropped.
        if (auto json = parsed[i].get(); json && !_files.count(scenes[i])) {
            _files[scenes[i]] = std::move(json);
            ++_filesRead;
        }
        // The objects are discarded at once: what counts is whether the build throws. The parsed
        // files stay cached.
        BuildScene(scenes[i]);
    }
}

}  // namespace sleigh
