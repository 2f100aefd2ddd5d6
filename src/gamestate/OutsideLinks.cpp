/*
 * Fills the asset catalogue with named links and turns a name into a page for the application to
 * open. Names are looked up at each open, so one with no entry reaches the application unchanged,
 * as if it were an address.
 */
#include "gamestate/OutsideLinks.h"

#include <filesystem>

#include "platform/app/Application.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace OutsideLinks {

void load(engine::AssetCatalog& catalog) {
    catalog.register_kind<OutsideLink>("OutsideLink");
    if (catalog.root().empty()) return;
    const std::filesystem::path file = catalog.root() / file_name;
    // With an error code passed in, a failed file check doesn't throw; it counts as a missing
    // file.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        engine::log_warning("{}: missing, so the game's outside links open nothing", file.string());
        return;
    }
    std::string error;
    if (!catalog.load_file(file, error)) engine::log_error("{}", error);
}

std::string address_of(engine::World& world, std::string_view link) {
    // Given an entry "PrivacyPolicy", that name yields its url; a full address matches no entry
    // and comes back as is.
    if (const auto* catalog = world.system<engine::AssetCatalog>())
        if (auto entry = catalog->get<OutsideLink>(link)) return entry->url;
    return std::string(link);
}

bool open(engine::World& world, std::string_view link) {
    engine::Application* app = engine::application(world);
    if (!app) {
        engine::log_warning("outside link \"{}\": no application to open it", link);
        return false;
    }
    // The application refuses (and logs) anything that is not an http or https page.
    return app->open_url(address_of(world, link));
}

}  // namespace OutsideLinks
