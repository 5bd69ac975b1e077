#pragma once

#include "enemies/enemy.h"
#include "engine/base/ref.h"

class Laser;
class Template;

// A one-eyed brute that walks after its target and burns it with a beam from its eye. It keeps one laser for its whole
// life: the beam charges while the eye tracks the target, then sweeps after it, and a burst lasts only as long as it
// keeps landing hits.
class Cyclops : public Enemy {
public:
    class CyclopsAttackState;

    static const ::Template* Template();
    // The row whose damage the beam deals.
    static constexpr std::string_view attackID = "NeutralCyclopsLaser";

    void Start() override;
    void OnDestroy() override;
    void SetLaserAttackInfo() const;

    Ref<Laser> currentLaser;

protected:
    void InitFSM() override;
};
