// A named list of camera states, a data asset of the catalogue ("TPCameraListData"). A new
// list holds one state named "Default"; the controller kit also asks for "Crouch" and
// "Strafing", so the lists the game ships name those too.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"
#include "player/TPCameraState.h"

class TPCameraListData : public engine::Asset {
public:
    std::string Name = "Default";
    std::vector<TPCameraState> tpCameraStates{TPCameraState("Default")};

    static void reflect(engine::RecordRegistry<TPCameraListData>& r);
};
