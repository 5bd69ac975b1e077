#pragma once

#include "areaeffects/bursts/elemental_burst.h"

class Template;

// A burst of no element, that throws shards of metal.
class NeutralBurst : public BurstOf<NeutralBurst> {
public:
    static const ::Template* Template();

    void Start() override;
};
