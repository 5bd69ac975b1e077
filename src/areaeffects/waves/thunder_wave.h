#pragma once

#include "areaeffects/waves/wave.h"

class Fields;
class Template;

// A line of lightning strikes that marches across the floor, each bursting at its foot; the last one against a wall
// lands on the wall's face.
class ThunderWave : public Wave {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    float burstScale = 1.5f;

protected:
    void ActivateWave() override;
};
