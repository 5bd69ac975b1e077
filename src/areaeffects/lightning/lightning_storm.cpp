/*
 * Strikes targets under a cloud with lightning on a repeating random delay. Update checks the
 * owner and the timer, then Attempt gathers the targets within radius and either rolls a chance to
 * hit one of them or, with strikeAllTargets set, hits them all; StrikeLocation makes each bolt.
 * BoltDeluge changes those same settings for a short time, so its strikes run through the same
 * Update and Attempt.
 */
#include "areaeffects/lightning/lightning_storm.h"

#include "attacks/made_draws.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"

const ::Template* LightningStorm::Template() { return ::Template::Find("AreaEffects/LightningStorm"); }
const ::Template* LightningStorm::LightningTemplate() { return ::Template::Find("AreaEffects/LightningStrike"); }

REGISTER_COMPONENT(LightningStorm);

// A range of 1 spreads the distance from minRadius to radius, and 0 gives minRadius exactly. With
// radii 1 and 9, a roll of 0.5 lands 5 units away.
Vec2 VectorExtension::Randomize(Vec2 origin, float range, float radius, float minRadius, Rng& rng) {
    const float distance = Math::Lerp(minRadius, radius, rng.Range(0.0f, Math::Clamp(range, 0.0f, 1.0f)));
    return origin + rng.Direction() * distance;
}

void LightningStorm::Bind(Fields& f) {
    f("cloudSprite", cloudSprite)("strikeDelay", strikeDelay)("strikeChance", strikeChance);
    f("pvpStrikeChance", pvpStrikeChance);
}

void LightningStorm::Awake() {
    anim = Get<Animator>();
    if (!cloudSprite) cloudSprite = Get<SpriteRenderer>();
    // The cloud's right edge, however it is scaled.
    if (cloudSprite) radius = std::abs(cloudSprite->Bounds().Max().x - Position().x);
}

// Attempt uses parentEntity without a check of its own, so this test must come before it. An owner
// without a health component still counts as able to strike.
bool LightningStorm::OwnerCanStrike() const {
    if (!parentEntity) return false;
    if (parentHealth && parentHealth->CurrentHealthValue() <= 0) return false;
    return !parentEntity->IsInState("Dead") && !parentEntity->IsInState("Paused");
}

void LightningStorm::Update() {
    if (overdriveReady || !OwnerCanStrike() || !TimerService::Check(strikeDelayStopwatchID)) return;
    Attempt();
}

void LightningStorm::Attempt() {
    Rng& rng = draws.Of(skillCategory, skillID);
    // Started before the search, so an attempt that finds nothing waits its turn too. A delay of
    // 0.1 becomes 0.08 to 0.12 seconds.
    strikeDelayStopwatchID = TimerService::Begin(strikeDelay * rng.Range(0.8f, 1.2f));
    // A copy, so that adding the owner does not change the shared list.
    ObjectList exclude = doNotTargetList ? *doNotTargetList : ObjectList{};
    exclude.push_back(&parentEntity->Object());
    validTargets = Entity::GetAllTargetsInRange(Roster::enemies, Position(), radius, {.excludeList = &exclude});
    if (strikeAllTargets) {
        ultPosition = Position();
        for (const Ref<SceneObject>& target : validTargets) {
            if (target) StrikeLocation(target->Position());
        }
        if (validTargets.empty()) StrikeLocation(VectorExtension::Randomize(Position(), 1, radius * 0.9f, 1, rng));
        return;
    }
    if (validTargets.empty()) return;
    const float chance = Roster::pvp ? pvpStrikeChance : strikeChance;
    if (rng.Range(0.0f, 1.0f) <= chance) {
        targetIndex = rng.Range(0, static_cast<int>(validTargets.size()));
        if (const Ref<SceneObject>& target = validTargets[static_cast<size_t>(targetIndex)])
            StrikeLocation(target->Position());
    }
    validTargets.clear();
}

void LightningStorm::StrikeLocation(Vec2 at) {
    currentStrike = Spawning::MakeCopy(LightningTemplate(), nullptr, at);
    if (!currentStrike) return;
    if (const auto attack = currentStrike->Find<Attack>("AttackBox"))
        attack->SetAttackInfo(skillCategory, skillID, skillLevel, strikeAllTargets);
    // The mirroring draws from the generator for looks and so takes no number from the strikes'
    // own draws.
    if (Random::Looks().Value() > 0.5f) currentStrike->SetLocalScale({-1, 1, 1});
}

void LightningStorm::BoltDeluge() { StartRoutine(Deluge()); }

Routine LightningStorm::Deluge() {
    const float keptDelay = strikeDelay, keptChance = strikeChance;
    strikeDelay = 0.1f;
    strikeChance = 1;
    strikeAllTargets = true;
    // Lets go of the timer begun under the old delay, so the first strike of the deluge need not
    // wait for it.
    strikeDelayStopwatchID = noTimer;
    ultPosition = Position();
    overdriveReady = false;
    co_await Seconds(1.55f);
    strikeAllTargets = false;
    strikeDelay = keptDelay;
    strikeChance = keptChance;
    SetAnimSpeed(1);
}

void LightningStorm::SetAnimSpeed(float speed) {
    if (anim) anim->SetSpeed(speed);
}

void LightningStorm::DestroySelf() { DestroyObject(); }
