/*
 * Fires volleys of projectiles from a fixed launcher. Update, OnTriggerStay and ShootProjectile
 * each start the routine ShootProj, which charges up, aims, looses its shots over several frames
 * and hands over to EndVolley. `attackReady` is the shared gate: the routine lowers it and
 * EndVolley raises it, so volleys do not overlap. The waits are timers of TimerService, kept by id
 * and polled once a frame.
 */
#include "rooms/stage/projectile_hazard.h"

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/timers/timer_service.h"
#include "engine/base/math.h"
#include "engine/base/place_seed.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"
#include "net/battle_server_manager.h"

REGISTER_COMPONENT(ProjectileHazard);

namespace {

constexpr float soundRange = 24;
constexpr float closeEnough = 1e-5f;

// The unit vector from one point to the other, or zero when they all but meet.
Vec2 DirectionBetween(Vec2 from, Vec2 to) {
    const Vec2 offset = to - from;
    // Points closer than 0.00001 give zero, as normalising so short an offset would divide by a
    // length near zero.
    return offset.Length() < closeEnough ? Vec2::Zero : offset.Normalized();
}

}  // namespace

void ProjectileHazard::Bind(Fields& f) {
    f("fireType", fireType)("projectileTemplate", projectileTemplate)("projectileSkillCategory",
                                                                      projectileSkillCategory);
    f("projectileSkillID", projectileSkillID)("attackChargeUpTime", attackChargeUpTime);
    f("initAttackCooldown", initAttackCooldown)("attackCooldown", attackCooldown)("shotCount", shotCount);
    f("shotDelay", shotDelay)("spreadModifier", spreadModifier)("targetTransName", targetTransName);
    f("targetHurtBox", targetHurtBox)("targetTriggerCollider", targetTriggerCollider);
    f("lockOnToTriggerCollider", lockOnToTriggerCollider)("alwaysShowTargetLine", alwaysShowTargetLine);
    f("showTargetLineOnChargeUp", showTargetLineOnChargeUp)("targetLineWidth", targetLineWidth);
    f("shootAudioID", shootAudioID)("triggeredAudioID", triggeredAudioID);
}

void ProjectileHazard::Awake() {
    targetPosTrans = Object().Find("TargetPosition");
    targetLine = Object().Find<LineRenderer>("TargetLine");
    baseSprite = Object().Find<SpriteRenderer>("BaseSprite");
    downSprite = Object().Find<SpriteRenderer>("DownBaseSprite");
    rightSprite = Object().Find<SpriteRenderer>("RightBaseSprite");
    // The first cooldown runs from here, so the settings must be bound before Awake.
    attackStopwatchID = TimerService::Begin(initAttackCooldown);
}

void ProjectileHazard::Start() {
    // The container is static: the first launcher to find it empty creates it, and later ones
    // share it.
    if (!projectileHazardContainer) projectileHazardContainer = SceneObject::Create("FiredProjectilesContainer");
    if (targetLine) {
        // The lower bound keeps a line set to zero width visible.
        targetLine->SetWidth(Math::Clamp(targetLineWidth, 0.0625f, 9999.0f));
        targetLine->SetSortingLayer("TargetLineAir");
        targetLine->SetEnabled(alwaysShowTargetLine);
    }
    if (!projectileTemplate) projectileTemplate = ::Template::Find("Projectiles/ArrowHazard");
    // With `targetHurtBox` off, this overrides whatever name the settings gave in
    // `targetTransName`.
    if (!targetHurtBox) targetTransName = std::string(GameNumbers::allyFCStr);

    // The launcher's face turns towards where it shoots.
    const Vec2 aim = targetPosTrans ? DirectionBetween(Position(), targetPosTrans->Position()) : Vec2::Zero;
    if (baseSprite) baseSprite->SetEnabled(false);
    switch (Geometry::GetPrimaryDirection(aim)) {
        case FacingDirection::Right:
        case FacingDirection::Left:
            if (rightSprite) {
                rightSprite->SetEnabled(true);
                const Vec3 scale = rightSprite->Object().LocalScale();
                // One sprite serves both sides, mirrored for the left. Taking the absolute value
                // first makes the result independent of the sign it was set up with: a scale of -2
                // becomes 2 when aiming right and -2 when aiming left.
                const float x = std::abs(scale.x) * (aim.x < 0 ? -1.0f : 1.0f);
                rightSprite->Object().SetLocalScale({x, scale.y, scale.z});
            }
            break;
        case FacingDirection::Down:
            if (downSprite) downSprite->SetEnabled(true);
            break;
        default: break;
    }
}

void ProjectileHazard::Update() {
    if (fireType == FireType::Disable) return;
    if (targetLine) {
        // A line that a volley has switched on is left alone here; one that is off comes back only
        // if it is meant to show all the time.
        if (!targetLine->Enabled()) targetLine->SetEnabled(alwaysShowTargetLine);
        if (targetLine->Enabled() && targetPosTrans)
            targetLine->SetPoint(1, targetPosTrans->Position() - targetLine->Object().Position());
    }
    // Without a "TargetPosition" child the routine returns before it lowers `attackReady`, so
    // nothing is fired.
    if (fireType == FireType::OnTime && attackReady && TimerService::Check(attackStopwatchID))
        StartRoutine(ShootProj(targetPosTrans));
}

void ProjectileHazard::OnTriggerStay(Collider& other) {
    // This runs for as long as something stays in the trigger, so a target that remains inside is
    // shot at again after each cooldown.
    if (fireType != FireType::OnTrigger || !attackReady || !TimerService::Check(attackStopwatchID)) return;
    if (other.Object().Name() != targetTransName) return;
    // The volley goes either at the object that touched the trigger or at the fixed point, with
    // the touch merely setting it off.
    StartRoutine(ShootProj(targetTriggerCollider ? Ref<SceneObject>(other.Object()) : targetPosTrans));
    if (!triggeredAudioID.empty()) Sounds::PlayAudioWithDistance(triggeredAudioID, Position(), nullptr, soundRange);
}

void ProjectileHazard::ShootProjectile(SceneObject* target) {
    // Neither `fireType` nor the cooldown is asked, so even a disabled launcher fires; only a
    // volley under way turns the call away.
    StartRoutine(ShootProj(target ? Ref<SceneObject>(*target) : targetPosTrans));
}

void ProjectileHazard::SetLineVisible(bool visible) {
    if (targetLine) targetLine->SetEnabled(visible);
}

void ProjectileHazard::Aim(const SceneObject& target) {
    // Despite its name, `targetPosition` receives a unit vector, or zero if the target stands on
    // the launcher.
    targetPosition = Vec3(DirectionBetween(Position(), target.Position()), 0);
}

void ProjectileHazard::EndVolley() {
    SetLineVisible(alwaysShowTargetLine);
    // The cooldown counts from the end of a volley, not from its first shot.
    attackStopwatchID = TimerService::Begin(attackCooldown);
    attackReady = true;
}

// A target that goes in the middle of a volley ends it, and the launcher rests and is ready again: were it left
// unready, it would never fire another.
Routine ProjectileHazard::ShootProj(Ref<SceneObject> target) {
    // Tested again here because callers such as ShootProjectile do not look at `attackReady`
    // themselves.
    if (!target || !attackReady) co_return;
    attackReady = false;
    chargeUpStopwatchID = TimerService::Begin(attackChargeUpTime);
    // This loop charges up with the line showing; without that setting it is skipped and the next
    // loop waits out the same timer. After every wait the target is tested again, since it may
    // have gone in the meantime.
    while (!TimerService::Check(chargeUpStopwatchID) && showTargetLineOnChargeUp) {
        SetLineVisible(true);
        co_await NextFrame();
        if (!target) co_return EndVolley();
    }
    while (!TimerService::Check(chargeUpStopwatchID)) {
        co_await NextFrame();
        if (!target) co_return EndVolley();
    }
    SetLineVisible(alwaysShowTargetLine);
    Aim(*target);
    shotDelayStopwatchID = TimerService::Begin(0, true, shotDelay, shotCount);
    for (;;) {
        if (!target) co_return EndVolley();
        // Ready means that a shot is due and Done that the volley is over; any other answer waits
        // for the next frame. As the loop yields after each check, at most one shot leaves per
        // frame.
        const StopwatchState shot = TimerService::CheckInterval(shotDelayStopwatchID);
        if (shot == StopwatchState::Ready) {
            if (targetTriggerCollider && lockOnToTriggerCollider) Aim(*target);
            InstantiateProjectile(targetPosition);
        } else if (shot == StopwatchState::Done) {
            co_return EndVolley();
        }
        co_await NextFrame();
    }
}

void ProjectileHazard::InstantiateProjectile(Vec3 attackVector) {
    const auto shot =
        Projectile::CreateProjectile(nullptr, projectileTemplate, Position(), {}, projectileHazardContainer);
    if (spreadModifier > 0) {
        Rng& draws = SpreadDraws();
        const float x = draws.Range(-1.0f, 1.0f), y = draws.Range(-1.0f, 1.0f);
        // With a modifier of 0.2, draws of 0.5 and -1 give (0.1, -0.2), which turns a direction of
        // (1, 0) into (1.1, -0.2). The sum is not normalised again here, so spread changes the
        // vector's length as well as its angle.
        spreadVector = Vec3(x * spreadModifier, y * spreadModifier, 0);
    } else {
        spreadVector = Vec3();
    }
    shot->parentObject = Object();
    shot->moveVector = {attackVector.x + spreadVector.x, attackVector.y + spreadVector.y};
    shot->attackBox->SetAttackInfo(projectileSkillCategory, projectileSkillID, 1);
    if (!shootAudioID.empty()) Sounds::PlayAudioWithDistance(shootAudioID, Position(), nullptr, soundRange);
}

Rng& ProjectileHazard::SpreadDraws() {
    // Seeded at the first shot that has spread, from where the launcher then stands; later shots
    // continue the same sequence rather than starting it over.
    if (!spreadDraws) spreadDraws.emplace(PiecesDraws(Position(), BattleServerManager::IsNetworked()));
    return *spreadDraws;
}
