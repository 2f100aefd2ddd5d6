/*
 * Makes figures loadable: it registers the component types and enum names, then gives the asset
 * catalogue a loader for the "Figure" kind. The loader takes JSON from a separate file or from the
 * entry itself, reads it into a Figure and checks the bone list before handing it out. A failure
 * returns null with the reason in the error string.
 */
#include "platform/kits/figure/FigureModule.h"

#include <nlohmann/json.hpp>

#include "platform/core/AssetCatalog.h"
#include "platform/core/Json.h"
#include "platform/core/SceneJson.h"
#include "platform/core/World.h"
#include "platform/kits/figure/BoneSocket.h"
#include "platform/kits/figure/HumanoidFigure.h"
#include "platform/render/RenderModule.h"

namespace engine {

void register_figure_types() {
    register_render_types();  // the parts name their meshes
    reflect_enum<FigureShape>({{"None", FigureShape::None},
                               {"Box", FigureShape::Box},
                               {"Sphere", FigureShape::Sphere},
                               {"Capsule", FigureShape::Capsule}});
    component_type<HumanoidFigure>();
    component_type<BoneSocket>();
}

void register_figure_assets(AssetCatalog& catalog) {
    register_figure_types();  // the enum names are needed to read the data
    // The loader keeps this pointer and uses it whenever it runs, so the catalogue must still be
    // alive then.
    AssetCatalog* at = &catalog;
    catalog.register_kind(
        "Figure", typeid(Figure), [at](const nlohmann::json& entry, std::string& error) -> std::shared_ptr<Asset> {
            nlohmann::ordered_json data;
            std::string source = "the catalogue's Figure entry";
            // Only an object whose single key is "file", with a string value, counts as a
            // reference. An entry with any further key is read as the figure's own data.
            if (entry.is_object() && entry.size() == 1 && entry.contains("file") && entry["file"].is_string()) {
                const std::filesystem::path file = at->root() / entry["file"].get<std::string>();
                source = file.string();
                std::string text;
                if (!read_text_file(file, text, error) || !parse_json(text, source, data, error)) return nullptr;
            } else {
                // The entry is a plain json value while the reader is given ordered_json, so it is
                // converted by writing it out and parsing it again.
                data = nlohmann::ordered_json::parse(entry.dump());
            }
            auto figure = std::make_shared<Figure>();
            if (!scene::read_record(type_of<Figure>(), data, figure.get(), at, source, error)) return nullptr;
            for (size_t i = 0; i < figure->bones.size(); ++i) {
                const FigureBone& b = figure->bones[i];
                if (b.name.empty()) {
                    error = source + ", bones[" + std::to_string(i) + "]: a bone needs a name";
                    return nullptr;
                }
                // A root bone passes at once; any other must name a bone at a smaller index. With
                // Hips at 0 and Spine at 1, Spine may name Hips, but Hips naming Spine, or a bone
                // naming itself, is rejected. HumanoidFigure::build relies on this order to create
                // the bones in one pass.
                bool parent_before = b.parent.empty();
                for (size_t j = 0; j < i && !parent_before; ++j) parent_before = figure->bones[j].name == b.parent;
                if (!parent_before) {
                    error = source + ", bones[" + std::to_string(i) + "] \"" + b.name + "\": no bone \"" + b.parent +
                            "\" before it for its parent";
                    return nullptr;
                }
            }
            return figure;
        });
}

void install_figures(World& world) {
    if (auto* catalog = world.system<AssetCatalog>()) register_figure_assets(*catalog);
}

}  // namespace engine
