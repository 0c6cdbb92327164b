/*
 * Converts an Ease to and from its content form: names go through ParseEase and EaseName, and a
 * whole number is taken as a position in AllEases().
 */
#pragma once
#include <stdexcept>
#include <string>

#include "platform/content/TypeBuilder.h"
#include "platform/tween/Easing.h"

namespace sleigh {

/// Eases in content are written by name ("OutBack"); an index into AllEases() is read too.
template <>
struct Codec<Ease> {
    static void Read(const Json& j, Ease& out, LoadContext& ctx) {
        if (j.is_string()) {
            try {
                out = ParseEase(j.get<std::string>());
            } catch (const std::invalid_argument& e) {
                ctx.Fail(e.what());
            }
            return;
        }
        // The range test runs on the wide integer before the cast, so -1 or 11 (with eleven eases,
        // 0 to 10 are valid) ends in Fail instead of indexing outside the list.
        const auto count = static_cast<long long>(AllEases().size());
        if (j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() < count) {
            out = AllEases()[static_cast<size_t>(j.get<long long>())];
            return;
        }
        ctx.Fail(JsonText::Quote(j) + " is not an ease");
    }
    static Json Write(const Ease& v, SaveContext&) { return std::string(EaseName(v)); }
};

}  // namespace sleigh
