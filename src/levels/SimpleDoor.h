// A hinged door. While a body whose tag is in tagsToOpen stands in the door's trigger volume in
// front of it or behind it (not at its side), the door swings open away from that body; after
// the body leaves it waits timeToClose seconds and swings shut. A tagged body standing in the
// volume while it shuts breaks the closing off, and the door opens again from where it stands;
// once it has turned more than angleToInvert it keeps its side. The door leaf turns about the
// y axis of `pivot`; a navigation obstacle among the door's children carves the mesh while the
// door is open or moving, so the guards' paths go round the open leaf.
//
// Log lines: "Door <name> opening", "Door <name> open", "Door <name> closing", "Door <name> closed".
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class NavMeshObstacle;
}

class SimpleDoor : public engine::Behaviour {
public:
    /// The hinge; its local rotation about y is the door angle.
    engine::Ref<engine::Transform> pivot;
    bool autoOpen = true;
    bool autoClose = true;
    /// Degrees.
    float angleOfOpen = 90.0f;
    /// While the door moves, it may change the side it opens to only inside +-angleToInvert.
    float angleToInvert = 30.0f;
    /// Times 100 degrees per second.
    float speedClose = 2.0f;
    float speedOpen = 2.0f;
    /// Seconds between a leave and the start of the closing.
    float timeToClose = 1.0f;
    std::vector<std::string> tagsToOpen{"Player"};
    /// The door stands open (or is opening).
    bool isOpen = false;
    bool isInTransition = false;
    /// The hinge angles; only y changes.
    engine::Vector3 currentAngle;
    /// The last angle between the door's forward direction and the direction to the body.
    float forwardDotVelocity = 0.0f;
    /// Open towards -angleOfOpen.
    bool invertAngle = false;
    /// The last body stood in front of or behind the door, not at its side.
    bool canOpen = false;
    /// A request to break off the closing.
    bool stop = false;
    engine::Ref<engine::NavMeshObstacle> navMeshObstacle;

    void on_start() override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    static void reflect(engine::Registry<SimpleDoor>& r);

private:
    bool OpensFor(const engine::Collider& other) const;
    /// The side the door may open to changes only near closed while it moves.
    bool MayTurnSide() const;
    void SetAngle(float angle);
    void SetObstacle(bool on);
    engine::Routine Opening();
    engine::Routine Closing();
};
