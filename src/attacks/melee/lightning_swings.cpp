#include "attacks/melee/lightning_swings.h"

#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/attack_kit.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/trails.h"

REGISTER_COMPONENT(BoltRail);
REGISTER_COMPONENT(ShockTouchObject);

namespace {

void DrawBolt(Vec2 from, Vec2 to) {
    if (const auto line = PoolManager::GetPoolItem<SectionedTrailEmitter>("LightningLine")) line->Emit(from, to);
}

}  // namespace

// -- BoltRail

void BoltRail::Bind(Fields& f) {
    MeleeAttackObject::Bind(f);
    f("start", start)("end", end);
}

// Without the base's start sound: the arcana plays its own.
void BoltRail::Start() {
    const Vec2 from = start->Position(), to = end->Position();
    DrawBolt(from, to);
    EmitEffect("LightningHitEffect",
               {4, from + (to - from).Normalized() * 0.5f, LightningAuraEffect::SmallAuraOverride});
}

void BoltRail::FixedUpdate() {
    if (std::exchange(firstFrame, false) || !colliderActive) return;
    if (attackCol) attackCol->SetEnabled(false);
    colliderActive = false;
}

void BoltRail::CheckCollision(Collider& other) {
    if (std::exchange(collisionOccurred, true) || !addLightningBurst) return;
    CameraController::ShakeCamera(0.3f);
    collisionLocation = other.Position();
    if (!isEmpowered) {
        LightningBurst::CreateBurst(collisionLocation, category, burstSkillID, 1, 1.5f);
        return;
    }
    const auto circle = Globals::ChaosInst<Attack>(Attack::CircleTemplate(), &Object(), collisionLocation);
    circle->Get<CircleCollider>()->SetRadius(2.5f);
    circle->SetAttackInfo(category, burstSkillID, 2);
    circle->attackCollisionEventHandlers.Remove(this, &BoltRail::CreateChain);
    circle->attackCollisionEventHandlers.Add(this, &BoltRail::CreateChain);
}

// Only shows: the circle's own record does the damage.
void BoltRail::CreateChain(Collider& other) {
    DrawBolt(collisionLocation, other.Position());
    LightningBurst::CreateBurst(other.Position(), "", "", 1, 1);
}

// -- ShockTouchObject

void ShockTouchObject::Awake() {
    MeleeAttackObject::Awake();
    circCol = Find<CircleCollider>("AttackBox");
    boxCol = Find<BoxCollider>("AttackBox");
}

void ShockTouchObject::Start() {
    MeleeAttackObject::Start();
    if (isEmpowered) attackStopwatch.SetDelay(atkDelay / 2);
    attackStopwatch.SetIsRunning(true);
    attackPos = Position();
    if (circCol) circCol->SetEnabled(true);
    EmitEffect("LightningHitEffect", {3, attackPos});
    EmitEffect("LightningAuraEffect", {2, attackPos, LightningAuraEffect::SmallLongAuraOverride});
    SoundManager::PlayAudioWithDistance("BallLightningLoop", attackPos, nullptr, 24, -1, 1.1f);
}

void ShockTouchObject::FixedUpdate() {
    if (attackFinished || attackStopwatch.IsRunning()) return;
    if (!std::exchange(useBurst, false)) {
        if (circCol) circCol->SetEnabled(false);
        if (boxCol) boxCol->SetEnabled(false);
        attackFinished = true;
        return;
    }
    attackStopwatch.SetIsRunning(true);
    if (attack && attack->atkInfo)
        attack->SetAttackInfo(attack->atkInfo->skillCategory, burstSkillID, isEmpowered ? 2 : 1);
    if (boxCol) boxCol->SetEnabled(true);
    EmitEffect("LightningHitEffect", {10, attackPos});
    if (const auto blast = PoolManager::GetPoolItem<LightningBlastEffect>("LightningBlastEffect"))
        blast->Play(attackPos + attackVec, Globals::GetRotationVector(attackVec));
    SoundManager::PlayAudioWithDistance("BallLightningEnd", attackPos, nullptr, 24, -1, 1.25f);
    CameraController::ShakeCamera(0.35f);
}
