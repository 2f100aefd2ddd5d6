// The holder of the on-screen joystick and buttons of a touch screen. It only keeps them
// together; the virtual input kit turns touches on them into the named axes and buttons.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class MobileControls : public engine::Component {
public:
    engine::Ref<engine::Transform> JoyStickObject;
    engine::Ref<engine::Transform> btn_Attack;
    engine::Ref<engine::Transform> btn_Jump;
    engine::Ref<engine::Transform> btn_Roll;
    engine::Ref<engine::Transform> btn_Crouch;
    engine::Ref<engine::Transform> btn_Sprint;
    engine::Ref<engine::Transform> btn_Defence;

    static void reflect(engine::Registry<MobileControls>& r) {
        r.field("JoyStickObject", &MobileControls::JoyStickObject)
            .field("btn_Attack", &MobileControls::btn_Attack)
            .field("btn_Jump", &MobileControls::btn_Jump)
            .field("btn_Roll", &MobileControls::btn_Roll)
            .field("btn_Crouch", &MobileControls::btn_Crouch)
            .field("btn_Sprint", &MobileControls::btn_Sprint)
            .field("btn_Defence", &MobileControls::btn_Defence);
    }
};
