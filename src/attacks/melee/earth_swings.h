#pragma once

#include "attacks/melee/melee_attack_object.h"

class FollowTransform;

// The vine whip basic's lash. Its clip opens the box with `StartAttack`; at its end the vine lets go of its owner and
// lingers half a second where it is.
class VineWhipObject : public MeleeAttackObject {
public:
    static const ::Template* Template() { return ::Template::Find("PlayerSkills/VineWhipObject"); }

    void Bind(Fields& f) override;
    void Update() override;
    void EndAttack() override;

    void StartAttack() { ToggleAttackCollider(true); }
    void ToggleAttackCollider(bool on) const;

    bool destroyQueued = false;
    float destroyDelay = 0.5f;
};

// The earth spike basic's spike of rock. It rides in a hand until its arcana lets it go to strike, and scatters rubble
// along its length when it ends; empowered, it reaches farther and stops shots.
class EarthSpike : public MeleeAttackObject {
public:
    static const ::Template* Template() { return ::Template::Find("PlayerSkills/EarthSpikeBasic"); }

    void Awake() override;
    void Start() override;
    void EndAttack() override;

    Ref<FollowTransform> followScript;
    bool isEmpowered = false;
};
