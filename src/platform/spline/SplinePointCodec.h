/*
 * Converts spline points and curve modes to and from JSON content. One table of named fields,
 * built on first use, serves both directions: Read looks up each key of the object in it, and
 * Write goes through it in order, so a field added to the table is both read and written.
 */
#pragma once
#include "platform/content/TypeBuilder.h"
#include "platform/spline/SplineCurve.h"
#include "platform/spline/SplinePoint.h"

namespace sleigh {

/// Content names of the curve shapes.
template <>
struct EnumNames<SplineCurve::Mode> {
    // In the order of the enumerators, so index 2 is Hermite; a new mode needs its name here and a
    // higher count.
    static constexpr const char* const names[] = {"Linear", "CatmullRom", "Hermite"};
    static constexpr int count = 3;
};

/// A spline point in content: {"position": [x, y, z], "tangent": [...], "tangent2": [...],
/// "normal": [...], "size": 1.0, "color": [r, g, b, a]}; fields left out keep their defaults.
template <>
struct Codec<SplinePoint> {
    static const RecordBuilder<SplinePoint>& Fields() {
        static const RecordBuilder<SplinePoint> builder = [] {
            RecordBuilder<SplinePoint> r;
            r.Add("position", &SplinePoint::position)
                .Add("tangent", &SplinePoint::tangent)
                .Add("tangent2", &SplinePoint::tangent2)
                .Add("normal", &SplinePoint::normal)
                .Add("size", &SplinePoint::size)
                .Add("color", &SplinePoint::color);
            return r;
        }();
        return builder;
    }

    static void Read(const Json& j, SplinePoint& out, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected a spline point object, found " + JsonText::Quote(j));
        // Kept so that each key extends the point's own path, "points" becoming "points.size", and
        // so that the caller gets its path back afterwards.
        const std::string field = ctx.field;
        for (const auto& [key, value] : j.items()) {
            const auto* f = Find(key);
            if (!f) ctx.Fail("unknown spline point field \"" + key + "\"");
            ctx.field = field + "." + key;
            f->read(out, value, ctx);
        }
        ctx.field = field;
    }

    static Json Write(const SplinePoint& p, SaveContext& ctx) {
        Json obj = Json::object();
        for (const auto& f : Fields().fields) obj[f.name] = f.write(p, ctx);
        return obj;
    }

private:
    // Names must match exactly; null means the key is unknown, which Read reports as an error.
    static const RecordBuilder<SplinePoint>::Field* Find(const std::string& key) {
        for (const auto& f : Fields().fields)
            if (f.name == key) return &f;
        return nullptr;
    }
};

}  // namespace sleigh
