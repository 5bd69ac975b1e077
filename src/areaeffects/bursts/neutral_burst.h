#pragma once

#include "areaeffects/bursts/elemental_burst.h"
#include "engine/scene/template.h"

// A burst of no element, that throws shards of metal.
class NeutralBurst : public BurstOf<NeutralBurst> {
public:
    static const ::Template* Template() { return ::Template::Find("AreaEffects/NeutralBurst"); }

    void Start() override;
};
