/*
 * Throws a block that strikes where it lands and can hop on by starting the same flight again.
 * InitThrow arms destruction and OnLanding disarms it while hops remain, so the base landing code
 * removes the block only after its final touch. Between hops the throw flags are cleared and
 * Update waits on a timer before calling Hop. Each landing also opens a brief attack window, which
 * Update closes.
 */
#include "attacks/thrown/thrown_coffin_block.h"

#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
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

const ::Template* ThrownCoffinBlock::Template() { return ::Template::Find("ThrownItems/ThrownCoffinBlock"); }

REGISTER_COMPONENT(ThrownCoffinBlock);

void ThrownCoffinBlock::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("attack", attack)("jumpInterval", jumpInterval)("jumpRange", jumpRange);
}

void ThrownCoffinBlock::Awake() {
    ThrownItem::Awake();
    // Must follow the base Awake, which sets spriteTrans from the renderer it finds and would
    // overwrite this.
    spriteTrans = Find("ItemSprite");
    if (attack) attackCol = attack->Get<Collider>();
}

void ThrownCoffinBlock::Start() {
    ThrownItem::Start();
    if (paletteIndexOverride >= 0 && spriteRenderer)
        spriteRenderer->GetMaterial().paletteIndex = static_cast<float>(paletteIndexOverride);
}

void ThrownCoffinBlock::InitThrow() {
    ThrownItem::InitThrow();
    destroyAfterLanding = true;
}

void ThrownCoffinBlock::OnLanding() {
    if (jumpCounter < jumpCountMax) {
        ++jumpCounter;
        jumpStopwatchID = TimerService::Begin(jumpInterval);
        // Cleared before the base OnLanding, which reads destroyAfterLanding. With throwInitiated
        // false, the base FixedUpdate idles until Hop. With jumpCountMax 2, the first two landings
        // come through here and the third leaves destruction armed.
        throwInitiated = throwComplete = destroyAfterLanding = false;
        jumpQueued = true;
        destroyTime = 0.25f;
    }
    ThrownItem::OnLanding();
    if (attackCol) attackCol->SetEnabled(true);
    attackEnabled = true;
    attackStopwatch.SetIsRunning(true);
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(80, 1, -1, -1, Position());
    EmitEffect("FloorCraterSmall", {1, Position()});
    Sounds::PlayAt("EarthExplosion", Position());
    ShakeCamera(1);
}

void ThrownCoffinBlock::Update() {
    if (spriteTrans) spriteRenderer->SetSortingLayer(spriteTrans->LocalPosition().y > 2 ? "OverlayDoodad" : "Actor");
    if (jumpQueued && TimerService::Check(jumpStopwatchID)) return Hop();
    // At the default settings the collider goes off after 0.125 s, ahead of the hop at 0.25 s.
    if (attackEnabled && !attackStopwatch.IsRunning()) {
        if (attackCol) attackCol->SetEnabled(false);
        attackEnabled = false;
    }
}

// A hop that a wall cuts short is the last.
void ThrownCoffinBlock::Hop() {
    jumpQueued = false;
    targetPosition = Position() + jumpVector * jumpRange;
    // A changed end point means that something lies in the way. jumpCounter is at least 1 by now,
    // so a limit of 0 makes the coming landing the last.
    if (GetLineCastTargetPosition(Position(), targetPosition) != targetPosition) jumpCountMax = 0;
    InitThrow();
}

// Runs on removal, not on landing, so a block that hops on sheds none of this debris yet.
void ThrownCoffinBlock::OnDestroy() {
    const RockDebrisType debris = paletteIndexOverride >= 0 ? RockDebrisType::Dark : RockDebrisType::Default;
    const auto& slow = RockDebrisEmitter::SmallCircleSlowExplosionOverride;
    const Vec2 here = Position();
    if (const auto medium = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
        medium->EmitSingle(debris, {5, here + Vec2(0, 1), slow});
    const auto small = PoolManager::GetPoolItem<RockDebrisEmitter>();
    if (!small) return;
    small->EmitSingle(debris, {3, here + Vec2(0, 1.66f), slow});
    small->EmitSingle(debris, {2, here + Vec2(-0.75f, 0), slow});
    small->EmitSingle(debris, {2, here + Vec2(0.75f, 0), slow});
}
