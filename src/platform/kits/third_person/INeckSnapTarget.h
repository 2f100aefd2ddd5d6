// The receiver of the heroine's neck snap: a stealth guard answers it beside its engine base class
// (class DoneEnemyAI : public engine::Behaviour, public engine::INeckSnapTarget). The kit looks for
// it on the parent object of the "SnapNeck" trigger volume she stands in when she presses the
// interact button, starts "Action.SnapNeck" (animator bool "isNeckSnap"), and in every frame in
// which her animator is in that state between 0.1 and 0.3 of it (exclusive) switches her gravity
// off, makes her body collider a trigger volume and calls TakeDamageNeck() (the guard counts the
// first call of that window only).
#pragma once

namespace engine {

class INeckSnapTarget {
public:
    virtual ~INeckSnapTarget() = default;
    virtual void TakeDamageNeck() = 0;
};

}  // namespace engine
