/*
 * Pairs the medium rectangle's show and hide with the panel's enable and disable; without a
 * manager both do nothing.
 */
#include "services/EnableDisableAdds_Script_Rect.h"

#include "services/AdsManagerWrapper.h"

void EnableDisableAdds_Script_Rect::on_enable() {
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowRectBanner(AdsManagerWrapper::RectBannerPos);
}

void EnableDisableAdds_Script_Rect::on_disable() {
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->HideRectBanner();
}
