#pragma once

#include "areaeffects/waves/wave.h"

class Template;

// A line of small bursts that ends in a large one: at its full length, or just short of a wall.
class CombustionWave : public Wave {
public:
    static const ::Template* Template();

    void Awake() override;

    bool playAudio = true;
    bool isEmpowered = false;  // The last burst is wider, and leaves a pillar of fire.

protected:
    void ActivateWave() override;

private:
    void Pop() const;
    void Finish();
    void RaisePillar() const;
};
