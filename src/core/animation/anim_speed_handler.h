#pragma once

#include "core/stats/var_stat.h"
#include "engine/base/ref.h"

class Animator;
class NumVarStatMod;

// An animator's speed as a stat, so that slows, buffs and states can each change it and take their change back.
class AnimSpeedHandler {
public:
    explicit AnimSpeedHandler(Animator* givenAnim);

    void Modify(const NumVarStatMod& givenMod, bool givenStatus);

    Ref<Animator> anim;
    SyncedNumVarStat animSpeedStat;
};
