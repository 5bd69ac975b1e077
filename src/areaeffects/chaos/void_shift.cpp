/*
 * Runs both ends of a portal pair with one class, where isMain picks the entrance's part or the
 * exit's. The entrance's Start makes the exit through CreateExitVS and hands it the same timer ID,
 * so each end watches one countdown from its own FixedUpdate. The exit flies, sets landed in
 * OnLanding and from then on stretches the link back to the entrance in Update; an entrance that
 * has an exit waits for that flag before it opens. Open raises detonateQueued, which keeps either
 * end from opening twice. The charm cloud shares no state with the portals.
 */
#include "areaeffects/chaos/void_shift.h"

#include "areaeffects/chaos/chaos_storms.h"
#include "attacks/attack_tools.h"
#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* VoidShift::Template() { return ::Template::Find("AreaEffects/VoidShift"); }
const ::Template* MindControlCloud::Template() { return ::Template::Find("AreaEffects/MindControlCloud"); }

REGISTER_COMPONENT(VoidShift);
REGISTER_COMPONENT(MindControlCloud);

// -- VoidShift

void VoidShift::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("linkSpriteTrans", linkSpriteTrans)("linkSprite", linkSprite)("linkOriginSprite", linkOriginSprite);
    f("openTime", openTime)("pillarHitCount", pillarHitCount)("pillarHitInterval", pillarHitInterval);
    f.Method("FlipAttackCollider", this, &VoidShift::FlipAttackCollider);
}

void VoidShift::Awake() {
    ThrownItem::Awake();
    attack = Find<Attack>("Attack");
    attackCollider = Find<CircleCollider>("Attack");
}

void VoidShift::Start() {
    ThrownItem::Start();
    // The exit stops here, which keeps it from throwing an exit of its own and from listening for
    // hits: moving targets is the entrance's work.
    if (!isMain) return;
    if (attack) attack->entityCollisionEventHandlers.Add(this, &VoidShift::OnTargetHit);
    if (!exitVSCreated) CreateExitVS();
    blobChargeEffect =
        PlayEffect("ChaosBlobChargeEffect", {.emissionRate = 12, .position = Position(), .followTransform = Object()});
    Sounds::PlayAt("ChaosBeamStart", Position());
}

void VoidShift::CreateExitVS() {
    // The flag goes up before the copy is made, so a second call does nothing even if the copy
    // failed. Start can therefore follow a creator that has already called this.
    if (!isMain || std::exchange(exitVSCreated, true)) return;
    openStopwatchID = TimerService::Begin(openTime);
    exitVS = Spawning::MakeCopy<VoidShift>(Template(), Object().Parent().Get(), throwStartPos.XY());
    if (!exitVS) return;
    exitVS->isMain = false;
    if (exitVS->anim) exitVS->anim->Play("MarkerThrow", 0);
    if (attack && attack->atkInfo && exitVS->attack) {
        exitVS->attack->SetAttackInfo(*attack->atkInfo);
        exitVS->attack->ChangeAttackInfoLevel(2);
    }
    exitVS->openStopwatchID = openStopwatchID;
    exitVS->pillarHitCount = pillarHitCount;
    exitVS->baseFlightTime = baseFlightTime;
    exitVS->throwHeight = throwHeight;
    exitVS->ThrowToTargetVector(targetPosition);
    exitVS->mainTrans = &Object();
    exitVS->mainVS = this;
    // Copied once: a later change on the entrance does not reach the exit.
    exitVS->spawnChaosPillar = spawnChaosPillar;
}

// Call this after CreateExitVS, which begins a timer itself and would write over an ID given
// earlier.
void VoidShift::OpenStopwatchID(int id) {
    openStopwatchID = id;
    if (exitVS) exitVS->openStopwatchID = id;
}

void VoidShift::Detonate() {
    TimerService::Stop(openStopwatchID);
    if (isMain && exitVS) TimerService::Stop(exitVS->openStopwatchID);
}

void VoidShift::OnLanding() {
    ThrownItem::OnLanding();
    // Set before the early return, so that an entrance waiting in FixedUpdate is let go even when
    // the landing effects are skipped.
    landed = true;
    if (detonateQueued || baseFlightTime <= 0 || throwHeight <= 0) return;
    const bool overPit = !SpaceQueries::CheckCircle(Position(), 0.125f, ChaosCollisions::layerPit);
    if (anim) anim->Play(overPit ? "MarkerIdleAir" : "MarkerIdle", 0);
    EmitEffect("ChaosLightningBurst", {3, Position()});
    Sounds::PlayAt("ChaosLightningCrackle", Position());
    ShakeCamera(0.4f);
    EmitDustCircle(20, 0.25f, Position());
    Sounds::PlayAudioWithDistance("Thud", Position());
    ShowLink(true);
}

// Only the exit is given mainVS, so its landing lights the origin sprite over on the entrance.
// Open puts the sprites out again, each end its own.
void VoidShift::ShowLink(bool status) const {
    if (linkSprite) linkSprite->SetEnabled(status);
    if (mainVS && mainVS->linkOriginSprite) mainVS->linkOriginSprite->SetEnabled(status);
}

void VoidShift::Update() {
    if (isMain || detonateQueued) return;
    if (!landed) {
        const float done = PercentComplete();
        // The marker takes its resting look in the last tenth of the flight; asking IsPlaying
        // first keeps the clip from restarting every frame.
        if (done >= 0.9f && done < 1 && anim && !anim->IsPlaying("MarkerIdle")) anim->Play("MarkerIdle", 0);
        return;
    }
    if (!mainTrans || !linkSpriteTrans) return;
    const Vec2 toMain = mainTrans->Position() - Position();
    const float d = toMain.Length();
    // The link is as long as the gap and centred on its middle: with the exit at (0, 0) and the
    // entrance at (3, 4), the y scale is 5 and the centre (1.5, 2).
    linkSpriteTrans->SetLocalScale(Vec3{0.125f, d, 1});
    linkSpriteTrans->SetRotation(Geometry::GetRotationQuaternion(toMain));
    linkSpriteTrans->SetPosition(Position() + toMain * 0.5f);
}

void VoidShift::FixedUpdate() {
    ThrownItem::FixedUpdate();
    if (detonateQueued || !TimerService::Check(openStopwatchID)) return;
    // The timer can run out while the exit is still in the air. The entrance then asks again at
    // each step, since opening now would send its victims to a point in mid-flight.
    if (isMain && exitVS && !exitVS->landed) return;
    Open();
}

void VoidShift::Open() {
    detonateQueued = true;
    if (linkSprite) linkSprite->SetEnabled(false);
    if (linkOriginSprite) linkOriginSprite->SetEnabled(false);
    // Letting go of the carrier stops LateUpdate from moving the portal, so it stays where it
    // opened.
    followTrans = nullptr;
    if (isMain) {
        if (anim) anim->Play("Open", 0);
        return;
    }
    if (spriteRenderer) spriteRenderer->SetSortingLayer("Default");
    if (anim) anim->Play("MarkerOpen", 0);
    PlayAtPitch("EnemyDead", Position(), 1.1f, 1.2f);
    if (spawnChaosPillar) RaisePillar();
}

void VoidShift::RaisePillar() {
    const auto pillar = Spawning::MakeCopy<ChaosPillar>(ChaosPillar::Template(), Object().Parent().Get(), Position());
    if (!pillar) return;
    if (attack && attack->atkInfo && pillar->attack) pillar->attack->SetAttackInfo(*attack->atkInfo);
    pillar->finalAttackLevel = 2;
    // With the default fields, ten hits 0.1 seconds apart spread the pillar's strikes over about
    // one second.
    pillar->maxHitCount = pillarHitCount;
    pillar->readyTime = 0.25f;
    pillar->useCastCircle = false;
    pillar->hitInterval = pillarHitInterval;
    pillar->playSFXOnInterval = true;
}

void VoidShift::LateUpdate() {
    if (followTrans) SetPosition(followTrans->Position());
}

void VoidShift::OnTargetHit(Entity* entity) {
    // Targets marked ignoreGrab stay where they are; one without any health component is still
    // moved.
    if (!exitVS || !entity || (entity->health && entity->health->ignoreGrab)) return;
    exitPosition = exitVS->Position();
    entity->Object().SetPosition(Vec3(exitPosition, 0));
    // The body is moved along with the object, so that physics and scene agree on the new place.
    if (entity->rigidbody2D) entity->rigidbody2D->MoveTo(exitPosition);
}

// Each call turns the hit box to its other state, so the number of calls in the clip decides how
// it ends up. Dropping the reference to the charge effect keeps later calls from stopping it
// again.
void VoidShift::FlipAttackCollider() {
    if (!isMain) return;
    if (attackCollider) attackCollider->SetEnabled(!attackCollider->Enabled());
    if (blobChargeEffect) blobChargeEffect->Stop();
    blobChargeEffect = nullptr;
}

// -- MindControlCloud

void MindControlCloud::Bind(Fields& f) { f.Method("OnActivateSkill", this, &MindControlCloud::OnActivateSkill); }

void MindControlCloud::Start() { Sounds::PlayAudioWithDistance("Charm", Position()); }

void MindControlCloud::OnActivateSkill() {
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
        dust->EmitCircle(120, 2, 5, -1, Position(), Vec3{20, 0, 0});
    ShakeCamera(0.5f);
    Sounds::PlayAudioWithDistance("PopClear", Position());
    Sounds::PlayAt("WindArrowStart", Position());
}

float VoidShift::RemainingTime() const { return TimerService::GetRemainingTime(openStopwatchID); }
