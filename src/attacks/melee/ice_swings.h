#pragma once

#include "attacks/melee/melee_attack_object.h"

// The ice dagger basic's stab. When its stab ends it breaks into shards on the floor, its box still live, and is gone
// once the break has played.
class IceDagger : public MeleeAttackObject {
public:
    static const ::Template* Template() { return ::Template::Find("PlayerSkills/IceDaggerBasic"); }

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void EndAttack() override;

    bool playBreakAnim = true;
    bool attackEnded = false;
};
