/*
 * Tries again and again to freeze one foe near its owner. Update waits out the delay, gathers the
 * foes in range, rolls the chance and picks one; FreezeLocation then moves a single reusable hit
 * box onto that foe, and FixedUpdate shuts it again. The creator has to fill in the skill before
 * Start, and parentEntity before anything happens at all.
 */
#include "areaeffects/ice/frost_field.h"
#include "attacks/made_draws.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"

const ::Template* FrostField::Template() { return ::Template::Find("AreaEffects/FrostField"); }

REGISTER_COMPONENT(FrostField);

void FrostField::Awake() {
    // The picture's own right edge, not its bounds in the world.
    if (const auto picture = Find<SpriteRenderer>("Sprite"); picture && picture->sprite) {
        const Rect& bounds = picture->sprite->Bounds();
        // With a left edge at -2, a width of 4 and a scale of 1.5 the radius is 3. The absolute
        // value keeps it positive when the object is mirrored. It is measured once, so later
        // scaling does not change it.
        radius = std::abs((bounds.x + bounds.width) * Object().LocalScale3().x);
    }
}

void FrostField::Start() {
    atkBox = Spawning::MakeCopy<Attack>(Attack::CircleTemplate(), &Object());
    atkBox->Object().SetLocalScale(Vec2(0.25f, 0.25f));
    atkBox->SetAttackInfo(skillCategory, skillID, skillLevel);
    atkBox->collider->SetEnabled(false);
    draws.Forget();
}

void FrostField::Update() {
    if (!parentEntity || (parentHealth && parentHealth->CurrentHealthValue() <= 0)) return;
    // The delay is not begun anew here, so one that ran out meanwhile lets the field try as soon
    // as its owner is active again.
    if (parentEntity->IsInState("Dead") || parentEntity->IsInState("Paused")) return;
    if (!TimerService::Check(freezeDelayStopwatchID)) return;
    Rng& rng = draws.Of(skillCategory, skillID);
    // Begun before the search, so an attempt that finds nobody or fails its roll costs the full
    // wait too. A delay of 0.4 varies between 0.32 and 0.48 seconds.
    freezeDelayStopwatchID = TimerService::Begin(freezeDelay * rng.Range(0.8f, 1.2f));
    const ObjectList validTargets =
        Entity::GetAllTargetsInRange(Roster::enemies, Position(), radius,
                                     {.excludeList = doNotTargetList, .excludeTarget = &parentEntity->Object()});
    if (validTargets.empty()) return;
    // With a foe always in range, a chance of 0.2 every 0.4 seconds means a freeze about every 2
    // seconds; the pvp chance of 0.08 makes that about 5.
    const float chance = Roster::pvp ? pvpFreezeChance : freezeChance;
    if (rng.Value() > chance) return;
    const Ref<SceneObject>& target =
        validTargets[static_cast<size_t>(rng.Range(0, static_cast<int>(validTargets.size())))];
    if (target) FreezeLocation(target->Position());
}

void FrostField::FreezeLocation(Vec2 position) {
    // Moved before it is opened, so that it cannot strike at the place of the last freeze.
    atkBox->SetPosition(position);
    atkBox->collider->SetEnabled(true);
}

// Each freeze is a small hit that lasts two physics steps.
void FrostField::FixedUpdate() {
    if (!atkBox || !atkBox->collider->Enabled()) return;
    // The flag flips on each step and its old value decides: the first step finds false and leaves
    // the box open, the second finds true and shuts it. That leaves the flag at false for the next
    // freeze.
    if (!std::exchange(atkBoxDisableQueued, !atkBoxDisableQueued)) return;
    atkBox->collider->SetEnabled(false);
}
