/*
 * Turns a quarter-second stopwatch into chance gusts. When it runs out, Update restarts it, rolls
 * against atkChance, picks one random target within atkRadius and hands its position to Attack,
 * which spawns an AirChannel there. Initialize has to come first, since without a parentEntity
 * Update does nothing.
 */
#include "areaeffects/air/wind_field.h"

#include "areaeffects/air/wind_strikes.h"
#include "attacks/made_draws.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"

const ::Template* WindField::Template() { return ::Template::Find("AreaEffects/WindField"); }

REGISTER_COMPONENT(WindField);

void WindField::Initialize(Entity* owner, std::string_view category, std::string_view id) {
    parentEntity = owner;
    atkCategory = category;
    draws.Forget();
    atkID = id;
}

void WindField::Update() {
    if (atkStopwatch.IsRunning() || !parentEntity) return;
    // Returning before the restart leaves the stopwatch run out, so the field rolls on the first
    // frame after the state ends.
    if (parentEntity->IsInState("Dead") || parentEntity->IsInState("Paused")) return;
    atkStopwatch.SetIsRunning(true);
    Rng& rng = draws.Of(atkCategory, atkID);
    // With atkChance 0.1 a draw of 0.05 goes on and 0.5 ends the tick; a failed roll still costs
    // the full wait.
    if (rng.Value() > atkChance) return;
    const ObjectList targetList = Entity::GetAllTargetsInRange(Roster::enemies, Position(), atkRadius);
    if (targetList.empty()) return;
    const Ref<SceneObject>& target = targetList[static_cast<size_t>(rng.Range(0, static_cast<int>(targetList.size())))];
    if (target) Attack(target->Position());
}

// The gust starts one unit short of the foe, on the field's side, and races on through it.
void WindField::Attack(Vec2 atkPosition) {
    const Vec2 attackVector = (atkPosition - Position()).Normalized();
    const Vec2 spawnPosition = atkPosition - attackVector;
    currentAirChannel = Spawning::MakeCopy<AirChannel>(AirChannel::Template(), parentEntity->Object().Parent().Get(),
                                                       spawnPosition, Geometry::GetRotationQuaternion(attackVector));
    if (!currentAirChannel) return;
    currentAirChannel->attack->SetAttackInfo(atkCategory, atkID, 1);
    currentAirChannel->attack->knockbackOverwriteVector = attackVector;
    // AirChannel::Start measures its path along targetVector, so it must be set before Start runs.
    currentAirChannel->targetVector = attackVector;
    currentAirChannel->useShockwaveEffect = true;
}
