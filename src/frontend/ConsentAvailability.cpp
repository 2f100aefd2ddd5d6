/*
 * Writes a log line on each press and hands the address from scene data to OutsideLinks as it
 * stands.
 */
#include "frontend/ConsentAvailability.h"

#include "gamestate/OutsideLinks.h"
#include "platform/core/Log.h"

void ConsentAvailability::reflect(engine::Registry<ConsentAvailability>& r) {
    r.field("PrivacyPolicyURL", &ConsentAvailability::PrivacyPolicyURL)
        .op("PrivacyStatusChange", &ConsentAvailability::PrivacyStatusChange);
}

void ConsentAvailability::PrivacyStatusChange() {
    engine::log_info("To Load");
    OutsideLinks::open(world(), PrivacyPolicyURL);
}
