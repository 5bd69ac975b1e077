/*
 * Starts a stat from the animator's speed, or from 1 without an animator, and writes the stat's
 * value back after each change.
 */
#include "core/animation/anim_speed_handler.h"

#include "core/stats/var_stat.h"
#include "engine/animation/animator.h"

class NumVarStatMod;

AnimSpeedHandler::AnimSpeedHandler(Animator* givenAnim)
    : anim(givenAnim), animSpeedStat(givenAnim ? givenAnim->Speed() : 1) {}

void AnimSpeedHandler::Modify(const NumVarStatMod& givenMod, bool givenStatus) {
    if (!anim) return;
    animSpeedStat.Modify(givenMod, givenStatus);
    anim->SetSpeed(animSpeedStat.CurrentValue());
}
