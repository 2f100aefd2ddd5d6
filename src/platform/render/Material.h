// A material asset: its name, main colour, main texture name and further named colours.
// The render module draws with it; headless it is plain data that scripts read and tint.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"
#include "platform/math/Color.h"

namespace engine {

/// A named colour property of a material ("_EmissionColor").
struct MaterialColor {
    std::string name;
    Color value = Color::white();

    static void reflect(RecordRegistry<MaterialColor>& r) {
        r.field("name", &MaterialColor::name).field("value", &MaterialColor::value);
    }
};

class Material : public Asset {
public:
    /// The main colour ("_Color").
    Color color = Color::white();
    /// Name of the main texture ("" for none).
    std::string main_texture;
    /// Other named colour properties.
    std::vector<MaterialColor> colors;

    /// A colour property by name ("_Color" is `color`); white when the material has none of that name.
    Color get_color(std::string_view property) const;
    void set_color(std::string_view property, const Color& value);
    bool has_color(std::string_view property) const;
};

}  // namespace engine
