/*
 * Connects the UI to the engine: names for its enums and component types, sprites for the asset
 * catalogue, and the systems that a world needs. install_ui fills the catalogue only if the world
 * already has one, so the catalogue has to be added before it is called. It does not call
 * register_ui_types, which remains a separate step. Calling install_ui again on the same world
 * adds no second Gui or EventSystem and keeps the sprites already registered.
 */
#include "platform/ui/UiModule.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/AssetCatalog.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {

// The enum names are paired with their values by hand, so a new enumerator has no name until it is
// added here too. Fields such as Slider::direction and Text::alignment are of these enum types.
void register_ui_types() {
    reflect_enum<CanvasRenderMode>({{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                    {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
                                    {"WorldSpace", CanvasRenderMode::WorldSpace}});
    reflect_enum<CanvasScaleMode>({{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                   {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    reflect_enum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});
    reflect_enum<ImageType>({{"Simple", ImageType::Simple},
                             {"Sliced", ImageType::Sliced},
                             {"Tiled", ImageType::Tiled},
                             {"Filled", ImageType::Filled}});
    reflect_enum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                              {"Vertical", FillMethod::Vertical},
                              {"Radial90", FillMethod::Radial90},
                              {"Radial180", FillMethod::Radial180},
                              {"Radial360", FillMethod::Radial360}});
    reflect_enum<SliderDirection>({{"LeftToRight", SliderDirection::LeftToRight},
                                   {"RightToLeft", SliderDirection::RightToLeft},
                                   {"BottomToTop", SliderDirection::BottomToTop},
                                   {"TopToBottom", SliderDirection::TopToBottom}});
    component_type<Canvas>();
    component_type<RectTransform>();
    component_type<Graphic>();
    component_type<Text>();
    component_type<Image>();
    component_type<Slider>();
    component_type<Button>();
    component_type<VerticalLayoutGroup>();
}

void register_ui_assets(AssetCatalog& catalog) {
    // Comes before the early returns, so the Sprite kind is registered even when there is no
    // assets folder to scan.
    catalog.register_kind<Sprite>("Sprite");
    // Every picture under assets/ui/ is a sprite by its file name; catalogue entries of the same
    // name (read later) replace these.
    if (catalog.root().empty()) return;
    std::error_code ec;
    const std::filesystem::path folder = catalog.root() / sprite_folder;
    // Given an error code, a missing or unreadable folder answers false instead of throwing, and
    // no sprites are added from files.
    if (!std::filesystem::is_directory(folder, ec)) return;
    std::vector<std::string> names;
    // Looks at this folder alone, not at its subfolders. The extension has to match exactly, so a
    // file ending in .PNG is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".png")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());  // directory order is not stable
    for (const std::string& name : names) {
        // A sprite already held under this name stays, along with its border and file, instead of
        // giving way to a bare one.
        if (catalog.get<Sprite>(name)) continue;
        auto sprite = std::make_shared<Sprite>();
        // The file field is left empty, so file_path() builds the path from the name: PlayButton
        // gives ui/PlayButton.png.
        sprite->name = name;
        catalog.add(std::move(sprite));
    }
}

EventSystem& install_ui(World& world) {
    if (AssetCatalog* catalog = world.system<AssetCatalog>()) register_ui_assets(*catalog);
    if (!world.system<Gui>()) world.add_system<Gui>();
    // An event system already in the world is returned as it is, so repeated callers share one
    // instance.
    if (EventSystem* existing = world.system<EventSystem>()) return *existing;
    return world.add_system<EventSystem>(world);
}

}  // namespace engine
