/*
 * Runs two stone projectiles on the flight code of ThrownItem, with their own behaviour before and
 * after it. The boulder first lifts its sprite on a timer, calls InitThrow from Update when the
 * rise is over, and on landing switches its attack collider on for a moment. The caltrop leaves
 * its launch to the base class, keeps its attack inactive in the air and, once lying, stays a
 * hazard until its lifetime runs out.
 */
#include "attacks/thrown/thrown_earth.h"

#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ThrownBoulder::Template() { return ::Template::Find("ThrownItems/ThrownBoulder"); }
const ::Template* ThrownCaltrop::Template() { return ::Template::Find("ThrownItems/ThrownCaltrop"); }

REGISTER_COMPONENT(ThrownBoulder);
REGISTER_COMPONENT(ThrownCaltrop);

// -- ThrownBoulder

void ThrownBoulder::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("riseHeight", riseHeight)("riseTime", riseTime)("attackActiveTime", attackActiveTime);
}

void ThrownBoulder::Awake() {
    ThrownItem::Awake();
    attackBox = Find<Attack>("AttackBox");
    spriteTrans = Find("ItemSprite");
    if (spriteTrans) {
        spriteRenderer = spriteTrans->Get<SpriteRenderer>();
        // Read before the rise, while the sprite is at rest. If it were left for SetSpriteVars to
        // fill in, it would be taken at the raised height and the boulder would end its fall up
        // there.
        landedHeight = spriteTrans->LocalPosition().y;
        debrisEmitter = spriteTrans->Find<ParticleSystem>("DebrisEmitter");
    }
    attackStopwatch = Stopwatch(attackActiveTime);
    riseComplete = false;
}

// The throw waits for the rise.
void ThrownBoulder::Start() {
    // The base Start is not called, so initiateOnStart does not launch the boulder; Update does.
    EmitEffect("FloorCrackEmitter", {1, Position()});
    if (spriteTrans) riseStartPosition = spriteTrans->LocalPosition();
    riseEndPosition = riseStartPosition + Vec2(0, riseHeight);
    riseStopwatchID = TimerService::Begin(riseTime);
}

void ThrownBoulder::Update() {
    if (spriteTrans && spriteRenderer)
        spriteRenderer->SetSortingLayer(spriteTrans->LocalPosition().y > 2 ? "OverlayDoodad" : "Actor");
    if (!riseComplete) {
        if (spriteTrans)
            spriteTrans->SetLocalPosition(Lerp(riseStartPosition, riseEndPosition, Math::Clamp01(RisePercentage())));
        if (!TimerService::Check(riseStopwatchID)) return;
        riseComplete = true;
        // SetSpriteVars keeps a start position that is not zero, so the arc begins where the rise
        // ended: a sprite at height 0 with riseHeight 1 sets off from 1.
        spriteStartPosition = riseEndPosition;
        InitThrow();
        return;
    }
    if (landed && !attackStopwatch.IsRunning() && attackBox && attackBox->collider)
        attackBox->collider->SetEnabled(false);
}

void ThrownBoulder::OnLanding() {
    ThrownItem::OnLanding();
    landed = true;
    if (attackBox && attackBox->collider) attackBox->collider->SetEnabled(true);
    attackStopwatch.SetIsRunning(true);
    // The picture goes at once, but the object has to stay for attackActiveTime so that the blow
    // can land.
    if (spriteTrans) spriteTrans->SetActive(false);
    if (debrisEmitter) debrisEmitter->Stop();
    landPosition = Position();
    if (const auto rubble = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
        rubble->EmitSingle({10, landPosition, RockMedDebrisEmitter::FloorExplosionOverrideR1});
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(100, 1.5f, -1, -1, landPosition);
    if (const auto crack = PoolManager::GetPoolItem<FloorCrackEffect>()) crack->Crack(landPosition, 0, 0.75f, 0.5f);
    EmitEffect("FloorCrater", {1, landPosition});
    Sounds::PlayAt("EarthExplosion", landPosition);
    ShakeCamera(1);
}

// Skips OnLanding, so a boulder broken in flight leaves no rubble or crater and opens no attack
// window.
void ThrownBoulder::Break() { DestroyObject(); }

// -- ThrownCaltrop

void ThrownCaltrop::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("lifeTime", lifeTime)("effectEmitter", effectEmitter);
}

void ThrownCaltrop::Awake() {
    ThrownItem::Awake();
    // InitThrow may switch FloorContact off; with this flag false, landing does not bring it back.
    enableFloorContactOnLanding = false;
    attack = Find<Attack>("Attack");
    if (anim) anim->Play("Spin");
    spriteTrans = Find("ItemSprite");
    if (spriteTrans) {
        spriteRenderer = spriteTrans->Get<SpriteRenderer>();
        landedHeight = spriteTrans->LocalPosition().y;
    }
}

// Harmless in the air.
void ThrownCaltrop::Start() {
    ThrownItem::Start();
    if (attack) attack->Object().SetActive(false);
    // Copies lifeTime, so a later change to the field does not alter this caltrop's stay.
    lifeTimeStopwatch = Stopwatch(lifeTime);
    if (effectEmitter) effectEmitter->rate = 14;
}

void ThrownCaltrop::OnLanding() {
    ThrownItem::OnLanding();
    lying = true;
    if (attack) attack->Object().SetActive(true);
    lifeTimeStopwatch.SetIsRunning(true);
    if (anim) anim->Play("Spawn");
    Sounds::PlayAudioWithDistance("Thud", Position());
    if (effectEmitter) effectEmitter->rate = Random::Looks().Range(0.75f, 1.0f);
}

void ThrownCaltrop::Update() {
    // Without the lying flag, a stopwatch not yet started would look run out, and the caltrop
    // would vanish in the air.
    if (lying && !lifeTimeStopwatch.IsRunning()) DestroyObject();
}

float ThrownBoulder::RisePercentage() const { return TimerService::GetTimePercentage(riseStopwatchID); }
