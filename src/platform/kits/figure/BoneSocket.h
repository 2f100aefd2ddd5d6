// Puts its object on a bone of the figure it belongs to: the striking and hurt volumes of the
// fighters, the handlers that hold weapons. The bones only exist once the figure has built them,
// so scene data places these objects under the character (where other objects can name them by
// id) and the socket moves each onto its bone when it is created; its local pose in the scene data
// becomes its offset from the bone.
//
// The figure must come before the socket in the scene (a parent always does). A character
// without a figure, or a bone the figure lacks, leaves the object where it is, with one log line.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {

class BoneSocket : public Component {
public:
    std::string bone;

    void on_create() override;

    static void reflect(Registry<BoneSocket>& r) { r.field("bone", &BoneSocket::bone); }
};

}  // namespace engine
