#pragma once

#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/geometry.h"
#include "core/motion/movement.h"  // IWYU pragma: keep (StandingCast stops the movement, in a template)
#include "core/pools/pool_manager.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "fx/elements/fire_effects.h"

// What the enemies of the flame family share.

// A skill that stands in the first pose of its casting clip for the wind-up, and strikes from the middle of it.
template <class Owner = Enemy>
class StandingCast : public State<Owner, Enemy::SkillState> {
public:
    using State<Owner, Enemy::SkillState>::State;

    void OnEnter() override {
        Enemy::SkillState::OnEnter();
        this->parent->movement->EndMovement();
        this->PlayCastingAnim();
        this->windupTime = windupFactor * this->StdWindupTime();
        this->BeginWindup();
    }
    void WindupUpdate() override { this->PlayCastingAnim(); }
    void ExecuteSkill() override {
        Enemy::SkillState::ExecuteSkill();
        this->DeactivatePowerUpEffect();
        this->PlayCastingAnim(strikePose);
        StrikeOnce();
    }
    // A guest's copy still in its wind-up as the host's enemy, having struck, moves on strikes as it leaves.
    void OnExit() override {
        if (this->VolleysOwed() > 0) StrikeOnce();
        Enemy::SkillState::OnExit();
    }

protected:
    virtual void Strike() {}

    // A unit short of the target.
    Vec2 ThrowPoint() const {
        const TargetInfo& target = this->parent->closestTargetInfo();
        return (target ? target.position : this->parent->Position()) - this->targetVector;
    }

    float windupFactor = 1;
    float strikePose = 0.5f;

private:
    void StrikeOnce() {
        Strike();
        this->CountVolley();
    }
};

// One frame's flames of a spell that is being gathered.
inline void EmitGatheringFlames(Vec2 position, Vec2 direction) {
    if (const auto burst = PoolManager::GetPoolItem<FireBurst>())
        burst->EmitDouble({1, position, {}, Geometry::GetRotationVector(direction)});
}
