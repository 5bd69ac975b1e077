/*
 * On a quarter-second beat, a roll decides whether one random foe in range gets a small pooled
 * strike. Initialize has to supply the holder first, since Update does nothing without one. The
 * roll and the pick draw on the same random source, looked up by the attack's category and id.
 */
#include "areaeffects/earth/poison_field.h"

#include "attacks/made_draws.h"
#include "core/combat/attack_generic.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"

const ::Template* PoisonField::Template() { return ::Template::Find("AreaEffects/PoisonField"); }

REGISTER_COMPONENT(PoisonField);

void PoisonField::Awake() {
    // Its reach is where its picture ends to the right.
    if (const Ref<SpriteRenderer> sprite = Find<SpriteRenderer>("Sprite")) {
        const Rect bounds = sprite->Bounds();
        // A left edge at 8, a width of 4 and a position of 10 give a reach of 2.
        atkRadius = std::abs(bounds.x + bounds.width - Position().x);
    }
}

void PoisonField::Initialize(Entity* holder, std::string_view category, std::string_view id) {
    parentEntity = holder;
    atkCategory = category;
    draws.Forget();
    atkID = id;
}

void PoisonField::Update() {
    if (atkStopwatch.IsRunning() || !parentEntity) return;
    // Leaving before the stopwatch restarts lets the field roll on the first update after a pause.
    if (parentEntity->IsInState("Dead") || parentEntity->IsInState("Paused")) return;
    atkStopwatch.SetIsRunning(true);
    Rng& rng = draws.Of(atkCategory, atkID);
    // At 0.075 a beat and about four beats a second, that is some 0.3 strikes a second while foes
    // are near.
    if (rng.Value() > atkChance) return;
    targetList = Entity::GetAllTargetsInRange(Roster::enemies, Position(), atkRadius);
    if (targetList.empty()) return;
    // Refers into the list, so the list is cleared only after the position has been read.
    const Ref<SceneObject>& target = rng.Pick(targetList);
    if (target) {
        atkPosition = target->Position();
        if (const auto strike = PoolManager::GetPoolItem<AttackGeneric>())
            strike->CircleAttack(atkPosition, atkCategory, atkID, 1, false, 0.5f);
    }
    targetList.clear();
}
