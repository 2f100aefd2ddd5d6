/*
 * Adds each damage call to a running total, with no cap or death, and logs amount and sum.
 */
#include "firearms/RangeDummy.h"

#include "platform/core/Log.h"

void RangeDummy::TakeDamage(int32_t damage) {
    damageTaken += damage;
    engine::log_info("{} took {} damage ({} in all)", name(), damage, damageTaken);
}

void RangeDummy::reflect(engine::Registry<RangeDummy>& r) {
    r.field("damageTaken", &RangeDummy::damageTaken).op("TakeDamage", &RangeDummy::TakeDamage);
}
