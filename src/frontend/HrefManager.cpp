/*
 * Connects the links in the Text on the same object to pages outside the game. on_start subscribes
 * a listener and keeps its number in subscription_, a tap then runs OnHrefClick, which searches
 * hyperLinkDetails, and on_disable ends the subscription so that the text no longer calls this
 * component.
 */
#include "frontend/HrefManager.h"

#include "gamestate/OutsideLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

void HrefManager::reflect(engine::Registry<HrefManager>& r) {
    r.field("hyperLinkDetails", &HrefManager::hyperLinkDetails).op("OnHrefClick", &HrefManager::OnHrefClick);
}

void HrefManager::on_start() {
    engine::Text* text = game_object().get<engine::Text>();
    if (!text) {
        engine::log_warning("object \"{}\", HrefManager: no Text on the object, so its links open nothing", name());
        return;
    }
    subscription_ = text->add_link_listener(*this, [this](const std::string& link) { OnHrefClick(link); });
}

void HrefManager::on_disable() {
    // The subscription is made once, before the first frame; a text enabled again stays quiet.
    if (subscription_ == 0) return;
    // The Text is looked up again because it may have been removed from the object since on_start.
    if (engine::Text* text = game_object().get<engine::Text>()) text->remove_link_listener(subscription_);
    // 0 stands for no subscription, so a second disable does nothing.
    subscription_ = 0;
}

void HrefManager::OnHrefClick(const std::string& hrefName) {
    engine::log_info("Click on the {}", hrefName);
    for (const HyperLinkDetails& link : hyperLinkDetails) {
        if (link.hyperlinkName != hrefName) continue;
        OutsideLinks::open(world(), link.hyperlinkURL);
        return;
    }
}
