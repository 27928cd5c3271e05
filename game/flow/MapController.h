#pragma once
// The map: the castle gate and the lanes' start points (the j-th monster of every row stands on lane j).
#include <vector>

#include "game/combat/GateCastle.h"
#include "host/Behaviour.h"
#include "host/Transform.h"

class MapController : public host::Behaviour {
    HOST_COMPONENT(MapController)
public:
    host::Ref<::GateCastle> GateCastle;
    std::vector<host::Ref<host::Transform>> lane;

    MapController() = default;
    MapController(const MapController&) = default;

    void VisitReferences(host::ReferenceVisitor& visitor) override {
        visitor(GateCastle);
        visitor(lane);
    }
};
