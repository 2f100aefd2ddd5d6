// Placed on a panel: an interstitial each time the panel opens.
#pragma once

#include "platform/core/Behaviour.h"

class EnableDisableAdds_Script : public engine::Behaviour {
public:
    void on_enable() override;

    static void reflect(engine::Registry<EnableDisableAdds_Script>&) {}
};
