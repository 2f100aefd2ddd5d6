/*
 * Makes the service components and the ad enum known to the engine, so that scene data can name
 * them. It must run before a scene that uses them is loaded.
 */
#include "services/ServicesTypes.h"

#include "platform/core/Behaviour.h"
#include "services/AdsManagerWrapper.h"
#include "services/Ads_Handler.h"
#include "services/EnableDisableAdds_Script.h"
#include "services/EnableDisableAdds_Script_Rect.h"
#include "services/FbAnalytics.h"
#include "services/FireBaseListener.h"
#include "services/ModePositionTest.h"
#include "services/OnEvent.h"
#include "services/OnEventAd.h"
#include "services/RemoteValues.h"
#include "services/SampleScript.h"
#include "services/TopBanner.h"

void register_services_types() {
    // Scene data spells OnEventAd's type with these strings, so they must stay as they are even if
    // an enumerator is renamed in the code.
    engine::reflect_enum<OnEventAd::AdType>(
        {{"RectBanner", OnEventAd::AdType::RectBanner}, {"Int", OnEventAd::AdType::Int}});
    // A new component class of the services needs its own line here.
    engine::component_type<FbAnalytics>();
    engine::component_type<AdsManagerWrapper>();
    engine::component_type<RemoteValues>();
    engine::component_type<ModePositionTest>();
    engine::component_type<FireBaseListener>();
    engine::component_type<Ads_Handler>();
    engine::component_type<OnEventAd>();
    engine::component_type<OnEvent>();
    engine::component_type<EnableDisableAdds_Script>();
    engine::component_type<EnableDisableAdds_Script_Rect>();
    engine::component_type<TopBanner>();
    engine::component_type<SampleScript>();
}
