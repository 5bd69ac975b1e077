/*
 * Runs one circling boulder from its entry among the allies to its removal. Start sets up the
 * orbit and its timer, FixedUpdate moves the boulder and turns its picture, and Update watches for
 * the timer or the health running out. Both of those lead to Reset, whose `destroyQueued` flag
 * halts the two updates and starts the closing routine once. Hits come in through OnAttack, which
 * pushes the orbit radius out for a moment. `spawnAngle` has to be set before Start, and the orbit
 * stands still while `parentTrans` is empty.
 */
#include "attacks/projectiles/earth/boulder_shield.h"

#include "attacks/projectiles/negate_projectiles.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/motion/movement.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/sorting.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"

const ::Template* BoulderShield::Template() { return ::Template::Find("AreaEffects/BoulderShield"); }

REGISTER_COMPONENT(BoulderShield);

void BoulderShield::Bind(Fields& f) {
    f("spriteVars", spriteVars)("maxOrbitTime", maxOrbitTime)("initOrbitSpeed", initOrbitSpeed);
    f("minOrbitSpeed", minOrbitSpeed)("disableOrbit", disableOrbit)("destroyDelay", destroyDelay);
    f("playFXOnDestroy", playFXOnDestroy);
}

void BoulderShield::Awake() {
    anim = Get<Animator>();
    health = Get<Health>();
    movement = Get<Movement>();
    spriteRenderer = Find<SpriteRenderer>("BoulderSprite");
    if (spriteRenderer) spriteSorter = spriteRenderer->Get<SortSpriteLayer>();
    attack = Find<Attack>("AttackBox");
    negateProjectiles = Find<NegateProjectiles>("NegateProjectiles");
    if (const Ref<SceneObject> hurtBox = Find("AllyHurtBox")) hurtBoxCollider = hurtBox->Get<Collider>();
}

void BoulderShield::Start() {
    if (anim) anim->SetSpeed(Random::Looks().Range(0.9f, 1.1f));
    if (attack) {
        attack->attackCollisionEventHandlers.Remove(this, &BoulderShield::OnAttack);
        attack->attackCollisionEventHandlers.Add(this, &BoulderShield::OnAttack);
    }
    // A random moment within the first 80% of the orbit time, so that the boulders of a ring do
    // not all sound at once.
    audioStopwatchID = TimerService::Begin(Random::Looks().Range(0.0f, 0.8f * maxOrbitTime));
    if (!disableOrbit && movement) {
        orbitStopwatchID = TimerService::Begin(maxOrbitTime);
        movement->InitOrbitAngle(spawnAngle, true);
        movement->orbit = true;
        movement->orbitSpeed = initOrbitSpeed;
        // The resting radius is remembered here because BashAnim overwrites the live one; a bash
        // begins half a unit further out.
        initOrbitRadius = movement->orbitRadius;
        extOrbitRadius = initOrbitRadius + 0.5f;
    }
    AddUnique(Roster::allies, &Object());
}

void BoulderShield::Update() {
    if (destroyQueued) return;
    // With the orbit disabled no time limit applies, and only lost health or a call to Reset ends
    // the boulder.
    const bool timeUp = !disableOrbit && TimerService::Check(orbitStopwatchID);
    if (timeUp || (health && health->CurrentHealthValue() < 1)) return Reset();
    if (audioPlayed || !TimerService::Check(audioStopwatchID)) return;
    audioPlayed = true;
    Sounds::PlayAt("EarthDust", Position());
    EmitEffect("RockDebrisEmitter", {5, Position()});
}

void BoulderShield::FixedUpdate() {
    if (!parentTrans || disableOrbit || !movement || destroyQueued) return;
    const float p = TimerService::GetTimePercentage(orbitStopwatchID);
    // The slowdown is measured over the whole orbit, not over its last fifth. With speeds 4 and
    // 1.5 it drops to about 2 as p passes 0.8 and eases to 1.5 at p = 1.
    if (p > 0.8f) movement->orbitSpeed = initOrbitSpeed + Math::Clamp01(p) * (minOrbitSpeed - initOrbitSpeed);
    movement->OrbitTarget(parentTrans->Position());
    // Whatever it strikes is pushed along the present orbit vector, so this has to be renewed at
    // each step.
    knockbackVector = movement->orbitVector;
    if (attack) attack->knockbackOverwriteVector = knockbackVector;
    UpdateShieldSprite(knockbackVector, true, false);
}

void BoulderShield::UpdateShieldSprite(Vec2 givenVector, bool autoFlipX, bool forcePositiveX) {
    if (forcePositiveX && givenVector.x < 0) givenVector.x = -givenVector.x;
    // The angle is measured from straight up: 0 is up, 90 sideways, 180 down. The clamp keeps
    // rounding from handing acos a value outside its domain, and a vector of almost no length
    // counts as up, since it can't be normalized.
    const float a = givenVector.LengthSquared() < 1e-10f
                        ? 0
                        : std::acos(Math::Clamp(givenVector.Normalized().y, -1.0f, 1.0f)) * Math::RadToDeg;
    // Steps of about 30 degrees: down gives 15 * 0.033 = 0.495, so 0; sideways 3.465, so 3; up
    // 6.435, so 6.
    const int f = static_cast<int>((195 - a) * 0.033f);
    const int g = Math::Clamp(f, 0, 6);
    calcSpriteIndex = g;
    if (g == curSpriteIndex) return;
    curSpriteIndex = g;
    // The left side mirrors the right around 6: pointing left, 3 becomes 9. Straight down and
    // straight up have no mirrored picture and keep 0 and 6.
    if (autoFlipX && givenVector.x < 0 && g != 0 && f < 6) curSpriteIndex = 12 - g;
    if (spriteRenderer && curSpriteIndex < static_cast<int>(spriteVars.size()) && spriteVars[curSpriteIndex])
        spriteRenderer->sprite = spriteVars[curSpriteIndex];
}

void BoulderShield::OnAttack(Collider&) {
    if (health && spriteRenderer) StartRoutine(health->FlashRed());
    StartRoutine(BashAnim());
}

// Eases the radius back from the outer to the resting one as the stopwatch runs: halfway through,
// the boulder is still a quarter of a unit out. A new hit restarts the shared stopwatch, so
// routines that overlap write the same radius.
Routine BoulderShield::BashAnim() {
    if (movement) movement->orbitRadius = extOrbitRadius;
    bashStopwatch.SetIsRunning(true);
    while (true) {
        if (!movement) co_return;
        if (destroyQueued || !bashStopwatch.IsRunning()) {
            // Set outright, so that the orbit ends on the exact resting radius even when the
            // boulder's end cuts the bash short.
            movement->orbitRadius = initOrbitRadius;
            co_return;
        }
        const float p = Math::Clamp01(bashStopwatch.TimePercentage());
        movement->orbitRadius = extOrbitRadius + (initOrbitRadius - extOrbitRadius) * p;
        co_await NextFrame();
    }
}

void BoulderShield::Reset() {
    if (std::exchange(destroyQueued, true)) return;
    StartRoutine(EndShield());
}

Routine BoulderShield::EndShield() {
    // Unhooked before the wait, so that hits during the delay start no more flashes or bashes.
    if (attack) attack->attackCollisionEventHandlers.Remove(this, &BoulderShield::OnAttack);
    if (movement) {
        movement->orbit = false;
        movement->EndMovement();
    }
    if (destroyDelay > 0) co_await Seconds(destroyDelay);
    if (playFXOnDestroy) {
        Sounds::PlayAudioWithDistance("EarthPebble", Position());
        EmitEffect("RockDebrisEmitter", {2, Position()});
        EmitEffect("RockDebrisEmitter", {1, Position(), RockDebrisEmitter::SmallCircleSlowExplosionOverride});
    }
    DestroyObject();
}

void BoulderShield::OnDisable() {
    // A caster that is not a player yields null here and has no summons list to clear.
    if (const auto player = parentEntity.As<Player>()) std::erase(player->playerSummonsList, &Object());
    std::erase(Roster::allies, &Object());
}
