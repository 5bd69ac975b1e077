#include "core/animation/anim_speed_handler.h"

#include "engine/animation/animator.h"

AnimSpeedHandler::AnimSpeedHandler(Animator* givenAnim)
    : anim(givenAnim), animSpeedStat(givenAnim ? givenAnim->Speed() : 1) {}

void AnimSpeedHandler::Modify(const NumVarStatMod& givenMod, bool givenStatus) {
    if (!anim) return;
    animSpeedStat.Modify(givenMod, givenStatus);
    anim->SetSpeed(animSpeedStat.CurrentValue());
}
