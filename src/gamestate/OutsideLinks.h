// The pages outside the game that the front end and the level controller open: the store page,
// the maker's page in the store, the privacy policy, the terms of use. Their addresses live in one file,
// assets/links.json, read into the asset catalogue as "OutsideLink" entries:
//
//     {"OutsideLink": {"PrivacyPolicy": {"url": "https://..."}}}
//
// Scene data and code name a link by its entry name; a field may also hold an address of its
// own. Only http and https pages are ever opened (the application refuses anything else).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"

namespace engine {
class AssetCatalog;
class World;
}  // namespace engine

struct OutsideLink : engine::Asset {
    std::string url;

    static void reflect(engine::RecordRegistry<OutsideLink>& r) { r.field("url", &OutsideLink::url); }
};

namespace OutsideLinks {

inline constexpr std::string_view file_name = "links.json";
inline constexpr std::string_view StorePage = "StorePage";
inline constexpr std::string_view DeveloperPage = "DeveloperPage";
inline constexpr std::string_view PrivacyPolicy = "PrivacyPolicy";

/// Registers the "OutsideLink" kind and reads <catalogue root>/links.json into the catalogue;
/// a missing or bad file is one log line, and links by name then open nothing.
void load(engine::AssetCatalog& catalog);

/// The address `link` stands for: the url of the catalogue's link of that name, else `link` itself.
std::string address_of(engine::World& world, std::string_view link);

/// Opens the page `link` names (see address_of). False, with one log line, when nothing was opened:
/// no application, or an address that is not an http(s) page.
bool open(engine::World& world, std::string_view link);

}  // namespace OutsideLinks
