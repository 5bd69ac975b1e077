#pragma once

#include "areaeffects/waves/wave.h"
#include "engine/base/vector.h"

class Fields;
class Template;

// A tremor that runs along the floor: a rift opens along its whole way at once, and a ring of dust shakes up where each
// of its bare hit boxes strikes.
class TremorWave : public Wave {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;

    float attackRadius = 0.5f;
    bool isRepeatWave = false;
    Vec2 startPosition, endPosition;

protected:
    bool LoadTemplate() override;
    void ActivateWave() override;
};
