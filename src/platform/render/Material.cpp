/*
 * Stores a material's colours: two well-known properties in fixed slots, any others in a list
 * searched by name. Assignment and SetColor both move the draw stamp, so copies of the drawn state
 * can be recognised as out of date.
 */
#include "platform/render/Material.h"

#include "platform/render/DrawStamp.h"

namespace sleigh {

// Written out only to move the stamp, so a new member must be copied here by hand.
Material& Material::operator=(const Material& other) {
    _base = other._base;
    _dim = other._dim;
    _colors = other._colors;
    MarkDrawStateChanged();
    return *this;
}

void Material::SetColor(std::string_view property, Rgba color) {
    MarkDrawStateChanged();
    if (Slot* known = Known(property)) {
        *known = {color, true};
        return;
    }
    for (Property& p : _colors) {
        if (p.name == property) {
            p.color = color;
            return;
        }
    }
    _colors.push_back({std::string(property), color});
}

Rgba Material::GetColor(std::string_view property) const {
    if (const Slot* known = Known(property)) return known->color;
    for (const Property& p : _colors)
        if (p.name == property) return p.color;
    return Rgba::White();
}

bool Material::HasColor(std::string_view property) const {
    if (const Slot* known = Known(property)) return known->set;
    for (const Property& p : _colors)
        if (p.name == property) return true;
    return false;
}

}  // namespace sleigh
