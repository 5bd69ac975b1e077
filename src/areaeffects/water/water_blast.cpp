/*
 * Plays out the two ways in which the orb can end. Start sets lifeStopwatch going and Update polls
 * it, calling Dissipate once it no longer runs, while Blast is left to outside callers. Both
 * endings claim destroyQueued first, so an orb ends in one way only.
 */
#include "areaeffects/water/water_blast.h"

#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "game/sound/sounds.h"

const ::Template* WaterBlast::Template() { return ::Template::Find("AreaEffects/WaterBlast"); }

REGISTER_COMPONENT(WaterBlast);

void WaterBlast::Bind(Fields& f) { f("attack", attack)("blastSkillLevel", blastSkillLevel); }

void WaterBlast::Awake() { anim = Get<Animator>(); }

void WaterBlast::Start() {
    lifeStopwatch.SetIsRunning(true);
    Sounds::PlayAt("AquaPrisonImpact", Position());
}

void WaterBlast::Update() {
    if (!destroyQueued && !lifeStopwatch.IsRunning()) Dissipate();
}

void WaterBlast::Blast() {
    // The exchange sets the flag and hands back its old value, so a second Blast, or a Blast after
    // Dissipate, turns back here before it has any effect.
    if (std::exchange(destroyQueued, true)) return;
    anim->Play("Blast", 0);
    // Whatever is inside already is struck afresh.
    if (attack && attack->collider) {
        SceneObject& box = attack->collider->Object();
        box.SetActive(false);
        box.SetActive(true);
    }
    if (attack) attack->ChangeAttackInfoLevel(blastSkillLevel);
    if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
        drops->Emit({8, Position(), WaterDropEmitter::LargeWaterExplosionOverride});
    Sounds::PlayAt("DelugeBomb", Position());
    DestroyObject(1);
}

void WaterBlast::Dissipate() {
    if (std::exchange(destroyQueued, true)) return;
    // The object has to live on past this call, as its clip is still to be started.
    DestroyObject(1);
    anim->Play("Dissipate", 0);
    WaterDropEmitter::EmitCircle(Position(), 2, 18, 1.25f);
}
