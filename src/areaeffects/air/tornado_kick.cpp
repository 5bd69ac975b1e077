#include "areaeffects/air/tornado_kick.h"

#include "attacks/attack_kit.h"
#include "core/combat/attack.h"
#include "engine/physics/collider.h"

REGISTER_COMPONENT(TornadoKickBase);

void TornadoKickBase::Bind(Fields& f) {
    f("impactEmitter", impactEmitter)("windEmitterFront", windEmitterFront)("windEmitterBack", windEmitterBack);
    f("hitCount", hitCount)("hitDelay", hitDelay);
}

void TornadoKickBase::Awake() {
    rigidbody2D = Get<Body>();
    if (const auto box = Object().Find("Attack")) attack = box->Get<Attack>();
    if (attack) attack->entityCollisionEventHandlers.Add(this, &TornadoKickBase::OnEntityHit);
    lifeStopwatch.SetIsRunning(true);
}

void TornadoKickBase::Start() { SoundManager::PlayAudioWithDistance("TornadoStart", Position()); }

void TornadoKickBase::OnDestroy() {
    if (attack) attack->entityCollisionEventHandlers.Remove(this, &TornadoKickBase::OnEntityHit);
    VodezUzavaduzu::Stop(hitStopwatchID);
}

void TornadoKickBase::SetHitTarget(Entity* entity) {
    if (targetHit || !entity) return;
    targetHit = true;
    followEntity = entity;
    followTrans = entity->hurtBoxTransform ? entity->hurtBoxTransform : Ref<SceneObject>(&entity->Object());
    SetPosition(followTrans->Position());
    if (impactEmitter) impactEmitter->Emit(50);
    hitStopwatchID = BeginTicks(hitCount, hitDelay, hitDelay);
}

void TornadoKickBase::StopTornado() {
    targetHit = true;
    VodezUzavaduzu::Stop(hitStopwatchID);
    for (ParticleSystem* wind : {windEmitterFront.Get(), windEmitterBack.Get()}) {
        if (wind) wind->Stop();
    }
    if (attack && attack->collider) attack->collider->SetEnabled(false);
    if (const auto anim = Get<Animator>()) anim->Play("Dissipate");
    SoundManager::PlayAudioWithDistance("TornadoEnd", Position());
    DestroyObject(1);
}

void TornadoKickBase::Update() {
    if (!lifeStopwatch.IsRunning()) DestroyObject();
}

void TornadoKickBase::FixedUpdate() {
    if (!audioStopwatch.IsRunning()) {
        audioStopwatch.SetIsRunning(true);
        PlayAtPitch("WindCircle", Position(), 0.75f, 0.9f);
    }
    if (hitComplete) return;
    if (followTrans) SetPosition(followTrans->Position());
    if (!followEntity || !attack || !attack->collider) return;
    switch (VodezUzavaduzu::CheckInterval(hitStopwatchID)) {
        case StopwatchState::Ready: attack->collider->SetEnabled(true); return Pull();
        case StopwatchState::Running: attack->collider->SetEnabled(false); return;
        case StopwatchState::Done: hitComplete = true; return StopTornado();
    }
}

// Whoever it touched since the last tick is drawn towards its heart, the faster the farther away.
void TornadoKickBase::Pull() {
    for (auto it = hitTargetList.rbegin(); it != hitTargetList.rend(); ++it) {
        Entity* entity = it->Get();
        if (!entity || entity == followEntity.Get()) continue;
        kbAtkInfo.knockbackVector = Position() - entity->Position();
        entity->ApplyKnockback(kbAtkInfo);
    }
    hitTargetList.clear();
}

void TornadoKick::RaiseWindPillar(Vec2 position, float animSpeed, float normalizedTime) {
    const Ref<SceneObject> pillar = Globals::ChaosInst(WindPillarTemplate(), nullptr, position);
    if (!pillar) return;
    if (const auto anim = pillar->Get<Animator>()) {
        anim->SetSpeed(animSpeed);
        anim->Play("Swirl", normalizedTime);
    }
}
