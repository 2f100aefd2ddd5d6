/*
 * Looks colours up by property name: "_Color" lives in the color field, other names in the colors
 * list, which is searched in order.
 */
#include "platform/render/Material.h"

namespace engine {
namespace {
constexpr std::string_view main_color = "_Color";
}

Color Material::get_color(std::string_view property) const {
    if (property == main_color) return color;
    for (const MaterialColor& c : colors)
        if (c.name == property) return c.value;
    // An unknown name reads as white; has_color() tells it from a stored white.
    return Color::white();
}

void Material::set_color(std::string_view property, const Color& value) {
    if (property == main_color) {
        color = value;
        return;
    }
    for (MaterialColor& c : colors)
        if (c.name == property) {
            c.value = value;
            return;
        }
    // Reached only when the search found nothing, so set_color() adds no duplicate names.
    colors.push_back(MaterialColor{std::string(property), value});
}

bool Material::has_color(std::string_view property) const {
    if (property == main_color) return true;
    for (const MaterialColor& c : colors)
        if (c.name == property) return true;
    return false;
}

}  // namespace engine
