/*
 * Asks the ads manager, if one exists, for an interstitial on enable.
 */
#include "services/EnableDisableAdds_Script.h"

#include "services/AdsManagerWrapper.h"

void EnableDisableAdds_Script::on_enable() {
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowInterstitial();
}
