/*
 * Turns the JSON text of a segment library into checked specs, stopping at the first fault with an
 * exception that names its place. Parse reads the general settings, then the track, the scenery
 * and the shapes, and ReadShape hands each entry of a shape's list to ReadPiece. Each of them
 * wraps its JSON object in a Reader, whose place text grows with the nesting. The specs hold
 * copies, so nothing in the result depends on the JSON once Parse returns.
 */
#include "levelgen/SegmentLibrary.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "levelgen/GeneratorInput.h"
#include "levelgen/HerdBudget.h"

namespace sleigh {
namespace {

using nlohmann::json;

/// Reads fields of one JSON object and names the place of any fault.
class Reader {
public:
    // Only a reference to the object is kept, so the parsed JSON must outlive the reader; the
    // place text is owned.
    Reader(const json& object, std::string where) : _object(object), _where(std::move(where)) {
        if (!object.is_object()) Fail("must be an object");
    }

    // Builds messages such as: lib.json: shape "dip": piece 2: field "length" must be positive.
    // Being noreturn, it lets Range end on a call to it without a return value.
    [[noreturn]] void Fail(const std::string& problem, const std::string& field = "") const {
        throw std::runtime_error(_where + (field.empty() ? "" : ": field \"" + field + "\"") + " " + problem);
    }
    // A field set to null counts as present, so it fails the type check of its reader instead of
    // taking the fallback.
    bool Has(const char* field) const { return _object.contains(field); }
    const json& At(const char* field) const {
        if (!Has(field)) Fail("is missing", field);
        return _object.at(field);
    }
    float Number(const char* field, float fallback, bool required = false) const {
        if (!Has(field)) {
            if (required) Fail("is missing", field);
            return fallback;
        }
        const json& v = _object.at(field);
        if (!v.is_number()) Fail("must be a number", field);
        return v.get<float>();
    }
    DifficultyRange Range(const char* field, float fallback, bool required = false) const {
        if (!Has(field)) {
            if (required) Fail("is missing", field);
            return {fallback, fallback};
        }
        const json& v = _object.at(field);
        // A single number stands for both ends, so the value is the same at every difficulty.
        if (v.is_number()) return {v.get<float>(), v.get<float>()};
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
            return {v[0].get<float>(), v[1].get<float>()};
        Fail("must be a number or [easy, hard]", field);
    }
    std::string Text(const char* field, const std::string& fallback) const {
        if (!Has(field)) return fallback;
        const json& v = _object.at(field);
        if (!v.is_string()) Fail("must be a string", field);
        return v.get<std::string>();
    }
    std::vector<std::string> Texts(const char* field, std::vector<std::string> fallback) const {
        if (!Has(field)) return fallback;
        const json& v = _object.at(field);
        std::vector<std::string> out;
        if (!v.is_array()) Fail("must be a list of strings", field);
        for (const json& item : v) {
            if (!item.is_string()) Fail("must be a list of strings", field);
            out.push_back(item.get<std::string>());
        }
        return out;
    }
    const std::string& Where() const { return _where; }

private:
    const json& _object;
    std::string _where;
};

PieceSpec ReadPiece(const json& entry, const std::string& where) {
    const Reader r(entry, where);
    PieceSpec piece;
    piece.length = r.Range("length", 0.0f, true);
    piece.angle = r.Range("angle", 0.0f, true);
    piece.gate = r.Text("gate", "");
    if (!piece.gate.empty() && piece.gate != "valley") r.Fail("must be \"valley\"", "gate");
    // DifficultyRange::At blends linearly, so for difficulties from 0 to 1 the value stays between
    // the two ends; checking the smaller end covers the whole range. The angle check below uses
    // the steeper end for the same reason.
    if (std::min(piece.length.easy, piece.length.hard) <= 0.0f) r.Fail("must be positive", "length");
    if (std::max(std::abs(piece.angle.easy), std::abs(piece.angle.hard)) >= 89.0f)
        r.Fail("must lie between -89 and 89 degrees", "angle");
    return piece;
}

ShapeSpec ReadShape(const json& entry, const std::string& file, size_t index) {
    // The name is looked up before the Reader exists because the Reader's messages need it. An
    // entry without a usable name is called by its position, counted from 0, while pieces are
    // counted from 1.
    const std::string name = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                                 ? entry["name"].get<std::string>()
                                 : "#" + std::to_string(index);
    const Reader r(entry, file + ": shape \"" + name + "\"");
    ShapeSpec shape;
    shape.name = r.Text("name", "");
    if (shape.name.empty()) r.Fail("is missing", "name");
    const std::string place = r.Text("place", "middle");
    if (place == "first") {
        shape.place = ShapeSpec::Place::FIRST;
    } else if (place == "last") {
        shape.place = ShapeSpec::Place::LAST;
    } else if (place != "middle") {
        r.Fail("must be \"first\", \"middle\" or \"last\"", "place");
    }
    // A shape that sets neither bound is allowed over the whole difficulty range from 0 to 1.
    shape.from = r.Number("from", 0.0f);
    shape.to = r.Number("to", 1.0f);
    shape.weight = r.Number("weight", 1.0f);
    // RowPicker draws in proportion to weight, so a zero weight would leave a shape no share, and
    // a negative one would upset the running subtraction.
    if (shape.weight <= 0.0f) r.Fail("must be positive", "weight");
    // Lips are free text matched exactly by Follows. A shape that names neither field comes after
    // a flat lip and ends on one.
    shape.follows = r.Texts("follows", {"flat"});
    shape.lip = r.Text("lip", "flat");
    if (r.Has("gap")) {
        const Reader gap(r.At("gap"), r.Where() + ": gap");
        shape.hasGap = true;
        shape.gapWidth = gap.Range("width", 0.0f, true);
        shape.gapDrop = gap.Range("drop", 0.0f);
        if (std::min(shape.gapWidth.easy, shape.gapWidth.hard) <= 0.0f) gap.Fail("must be positive", "width");
        shape.gapKind = gap.Text("kind", "speed");
        // RowPicker compares this text with "dive" to hold such shapes back, so a misspelt kind
        // must stop here instead of passing as an ordinary gap.
        if (shape.gapKind != "speed" && shape.gapKind != "dive")
            gap.Fail("must be \"speed\" or \"dive\", not \"" + shape.gapKind + "\"", "kind");
    }
    for (const std::string& kind : r.Texts("flight", {})) {
        if (kind == "air") {
            shape.airGate = true;
        } else if (kind == "weak") {
            shape.weakGate = true;
        } else {
            r.Fail("may hold only \"air\" and \"weak\", not \"" + kind + "\"", "flight");
        }
    }
    const json& pieces = r.At("pieces");
    if (!pieces.is_array() || pieces.empty()) r.Fail("must be a list of pieces", "pieces");
    for (size_t i = 0; i < pieces.size(); ++i)
        shape.pieces.push_back(ReadPiece(pieces[i], r.Where() + ": piece " + std::to_string(i + 1)));
    // The list was checked not to be empty, so front() is valid. Without an entry angle the first
    // piece starts at its own angle and so keeps one slope.
    shape.entry = r.Has("entry") ? r.Range("entry", 0.0f) : shape.pieces.front().angle;
    return shape;
}

}  // namespace

bool ShapeSpec::Follows(const std::string& lipKind) const {
    return std::find(follows.begin(), follows.end(), lipKind) != follows.end();
}

SegmentLibrary SegmentLibrary::Load(const std::filesystem::path& file) {
    return Parse(GeneratorInput::Read(file, "the segment library"), file.string());
}

SegmentLibrary SegmentLibrary::Parse(const std::string& text, const std::string& name) {
    json data = GeneratorInput::Parse(text, name);
    const Reader r(data, name);
    SegmentLibrary library;
    // The fallbacks here and in the track block are the members' own initial values, so an omitted
    // field keeps the default declared in the header.
    library.step = r.Number("step", library.step);
    if (library.step <= 0.0f) r.Fail("must be positive", "step");
    library.jitter = r.Number("jitter", 0.0f);
    if (library.jitter < 0.0f || library.jitter >= 0.5f) r.Fail("must lie in [0, 0.5)", "jitter");
    library.finalLength = r.Number("final", library.finalLength);
    // The cast drops any fraction, so 40.9 becomes 40, and the check below sees the whole number.
    library.largestHerd = static_cast<int>(r.Number("largestHerd", static_cast<float>(library.largestHerd)));
    if (library.largestHerd < HerdBudget::kStartHerd)
        r.Fail("must be at least the herd a run starts with (" + std::to_string(HerdBudget::kStartHerd) + ")",
               "largestHerd");
    if (r.Has("track")) {
        const Reader t(r.At("track"), name + ": track");
        library.track.width = t.Number("width", library.track.width);
        library.track.thickness = t.Number("thickness", library.track.thickness);
        library.track.friction = t.Number("friction", library.track.friction);
        library.track.color = t.Text("color", library.track.color);
        library.track.samplesPerSegment = static_cast<int>(
            t.Number("samplesPerSegment", static_cast<float>(library.track.samplesPerSegment)));
    }
    if (r.Has("scenery")) library.scenery = ReadScenery(r.At("scenery"), name);
    const json& shapes = r.At("shapes");
    if (!shapes.is_array()) r.Fail("must be a list of shapes", "shapes");
    for (size_t i = 0; i < shapes.size(); ++i) {
        ShapeSpec shape = ReadShape(shapes[i], name, i);
        // The new shape is compared with those already stored, so the second of two equal names is
        // the one reported. Names must be unique because Find returns the first match.
        if (library.Find(shape.name))
            throw std::runtime_error(name + ": shape \"" + shape.name + "\" is listed twice");
        library.shapes.push_back(std::move(shape));
    }
    const auto count = [&](ShapeSpec::Place place) {
        return std::count_if(library.shapes.begin(), library.shapes.end(),
                             [&](const ShapeSpec& s) { return s.place == place; });
    };
    // Each row needs a first and a last shape. This also rejects an empty list, but it does not
    // look at difficulty ranges, so RowPicker::Pick can still find no row for a given level.
    if (count(ShapeSpec::Place::FIRST) == 0) r.Fail("needs a shape with \"place\": \"first\"", "shapes");
    if (count(ShapeSpec::Place::LAST) == 0) r.Fail("needs a shape with \"place\": \"last\"", "shapes");
    return library;
}

std::vector<SceneryKind> SegmentLibrary::ReadScenery(const json& list, const std::string& name) {
    if (!list.is_array()) throw std::runtime_error(name + ": field \"scenery\" must be a list of kinds");
    std::vector<SceneryKind> kinds;
    for (size_t i = 0; i < list.size(); ++i) {
        // Kinds are placed by their index from 0, since the name is not yet known to be there.
        const Reader k(list[i], name + ": scenery " + std::to_string(i));
        SceneryKind kind;
        kind.name = k.Text("name", "");
        kind.scenery = k.Text("template", "");
        if (kind.name.empty() || kind.scenery.empty()) k.Fail("needs a name and a template");
        kind.spacing = k.Number("spacing", kind.spacing);
        // SceneryObject steps along the course by this distance, so zero or less would keep its
        // loop from ending.
        if (!(kind.spacing >= 1.0f)) k.Fail("must be at least 1", "spacing");
        kind.chance = k.Number("chance", kind.chance);
        kind.near = k.Number("near", kind.near);
        kind.far = k.Number("far", kind.far);
        // Copies are drawn between the two distances, so the band must not be reversed; equal
        // values put each copy at one distance.
        if (!(kind.near >= 0.0f && kind.far >= kind.near)) k.Fail("must lie at or beyond \"near\"", "far");
        kind.thinning = k.Number("thinning", kind.thinning);
        kind.smallest = k.Number("smallest", kind.smallest);
        kind.largest = k.Number("largest", kind.largest);
        if (!(kind.smallest > 0.0f && kind.largest >= kind.smallest))
            k.Fail("must be at least \"smallest\", which must be positive", "largest");
        kind.radius = k.Number("radius", kind.radius);
        if (!(kind.radius >= 0.0f)) k.Fail("must not be negative", "radius");
        // Reader has no method for booleans, so the type is checked here; a kind without the field
        // keeps its default and is not held out of the camera's corridor.
        if (k.Has("tall")) {
            if (!k.At("tall").is_boolean()) k.Fail("must be true or false", "tall");
            kind.tall = k.At("tall").get<bool>();
        }
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

// Returns null when no shape has the name. The pointer leads into the shapes vector, so adding or
// removing shapes can invalidate it.
const ShapeSpec* SegmentLibrary::Find(const std::string& name) const {
    for (const ShapeSpec& s : shapes)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace sleigh
