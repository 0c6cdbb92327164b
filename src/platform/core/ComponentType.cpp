#include "platform/core/ComponentType.h"

#include <typeinfo>
#include <unordered_map>

namespace sleigh {
namespace {

/// Keyed by the address of the class's type_info. Should one class have two (across shared libraries),
/// it gets two ids; the answers stay right, since each id is asked about on its own.
std::unordered_map<const std::type_info*, uint32_t>& Ids() {
    static std::unordered_map<const std::type_info*, uint32_t> ids;
    return ids;
}

}  // namespace

uint32_t ComponentType::IdOfClass(const std::type_info& type) {
    auto& ids = Ids();
    const auto [it, added] = ids.try_emplace(&type, static_cast<uint32_t>(ids.size() + 1));
    return it->second;
}

}  // namespace sleigh
