// Placed on a panel: the medium rectangle comes with the panel and goes with it.
#pragma once

#include "platform/core/Behaviour.h"

class EnableDisableAdds_Script_Rect : public engine::Behaviour {
public:
    void on_enable() override;
    void on_disable() override;

    static void reflect(engine::Registry<EnableDisableAdds_Script_Rect>&) {}
};
