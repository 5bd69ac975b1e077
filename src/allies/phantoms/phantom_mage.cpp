/*
 * Runs a short casting programme from frame updates alone. Create copies the template and fills in
 * owner, aim and skill; Start turns to the aim and begins the first wait; Update then alternates
 * between firing a volley and returning to the casting pose until maxAtkCount runs out. Two flags
 * steer it: atkStarted tells whether the current volley has left, and destroyQueued reduces later
 * frames to waiting for the exit. Start reads the aim, so Create's fields must be filled before it
 * runs.
 */
#include "allies/phantoms/phantoms.h"
#include "engine/scene/template.h"

#include "attacks/projectiles/fire/fireballs.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/globals.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "game/sound/sounds.h"

const ::Template* PhantomMage::Template() { return ::Template::Find("Effects/PhantomMage"); }
const ::Template* PhantomMage::ProjTemplate() { return ::Template::Find("Projectiles/PhantomFireball"); }

REGISTER_COMPONENT(PhantomMage);

namespace {
// The palette row of its fireballs: the violet of chaos.
constexpr int fireballPalette = 3;
}  // namespace

Ref<PhantomMage> PhantomMage::Create(Entity* owner, float x, float y, float vectorX, float vectorY,
                                     std::string_view category, std::string_view id, bool forceFlip, bool flip) {
    // The copy can fail; the caller then gets an empty handle and has to check it. The aim is
    // stored as given, without being normalised.
    const auto mage = Spawning::MakeCopy<PhantomMage>(Template(), nullptr, Vec2(x, y));
    if (!mage) return nullptr;
    mage->parentEntity = owner;
    mage->atkVec = Vec2(vectorX, vectorY);
    mage->skillCategory = category;
    mage->skillID = id;
    mage->flipForced = forceFlip;
    mage->isFlipped = flip;
    return mage;
}

void PhantomMage::Bind(Fields& f) {
    Entity::Bind(f);
    f("bodyTrans", bodyTrans);
}

void PhantomMage::Awake() {
    disablePreventFallCollider = true;
    Entity::Awake();
}

void PhantomMage::Start() {
    Entity::Start();
    currentPos = BodyPosition();
    // FaceTarget takes a point, so the aim is added to the body's position to make one.
    FaceTarget(currentPos + atkVec, 2);
    SetXScale();
    if (anim) anim->Play("CastAlt", 0);
    delayStopwatchID = TimerService::Begin(0.25f);
    if (spriteRenderer) Globals::SetOutlineColor(spriteRenderer.Get(), PhantomFX::mageOutline);
    PhantomFX::Arrive(currentPos, 3, 3);
}

void PhantomMage::Update() {
    Entity::Update();
    // Once the exit is queued nothing below runs, so no further volley can start while the last
    // clip plays.
    if (destroyQueued) {
        if (TimerService::Check(destroyStopwatchID)) DestroyMage();
        return;
    }
    SetXScale();
    if (!TimerService::Check(delayStopwatchID)) return;
    if (!atkStarted) {
        atkStarted = true;
        if (anim) anim->Play("PBAoE", 1);
        currentPos = BodyPosition();
        // Fifteen steps of 24 degrees; the middle volley fills the gaps of the first.
        const Vec2 reversed = -atkVec;
        // The count runs down from 3 and so also picks the volley: 3 fires at -48, -24, 0, 24 and
        // 48 degrees from the aim, 2 fires between those, and 1 falls to the default with -24, 0
        // and 24.
        switch (maxAtkCount) {
            case 3:
                for (const int step : {-2, -1, 0, 1, 2})
                    CreateFireball(currentPos.x, currentPos.y, Geometry::GetRotatedCircleVector(15, step, atkVec));
                break;
            case 2:
                // Turning the reversed aim by 144 degrees gives 180 + 144 = 324, or 36 short of
                // the aim, so the four shots lie at -36, -12, 12 and 36 degrees.
                for (const int halfSteps : {12, 14, 16, 18}) {
                    // The reversed aim turned by 144, 168, 192 and 216 degrees: 12 degrees off the first volley's.
                    CreateFireball(currentPos.x, currentPos.y, reversed.Rotated(halfSteps * 12.0f));
                }
                break;
            default:
                for (const int step : {-1, 0, 1})
                    CreateFireball(currentPos.x, currentPos.y, Geometry::GetRotatedCircleVector(15, step, atkVec));
                break;
        }
        Sounds::PlayAudioWithDistance("MageFireballRelease", currentPos);
        delayStopwatchID = TimerService::Begin(0.15f);
        return;
    }
    // Reached after the wait that follows a volley. The count drops 3, 2, 1, and reaching 0 after
    // the third volley leads to the exit.
    if (--maxAtkCount < 1) {
        // SetXScale is called again because this frame's earlier call used the old facing, and
        // later frames return before reaching it.
        if (flipForced) {
            facingDirection = isFlipped ? FacingDirection::Right : FacingDirection::Left;
            isFacingRight = isFlipped;
            SetXScale();
        }
        if (anim) anim->Play("Raise", 0.35f);
        QueueDestroy();
        return;
    }
    atkStarted = false;
    if (anim) anim->Play("CastAlt", 0);
}

void PhantomMage::CreateFireball(float x, float y, Vec2 vector) {
    // One vector gives the start offset, rotation, knockback and flight, so its length matters
    // too: with (1, 0) the ball starts one unit to the right.
    currentEnemyFireball = Projectile::CreateProjectile<EnemyFireball>(
        parentEntity.Get(), ProjTemplate(), Vec2(x, y) + vector, Geometry::GetRotationQuaternion(vector));
    if (!currentEnemyFireball) return;
    EnemyFireball& ball = *currentEnemyFireball;
    if (ball.attackBox) {
        // The category, id and level are set before the collider is enabled, so that no hit lands
        // without them.
        ball.attackBox->SetAttackInfo(skillCategory, skillID, 1);
        if (ball.attackBox->collider) ball.attackBox->collider->SetEnabled(true);
        ball.attackBox->knockbackOverwriteVector = vector;
    }
    ball.moveVector = vector;
    ball.SetColor(fireballPalette);
    if (ball.anim) ball.anim->Play("Idle", 0);
    if (ball.projectileSpriteRenderer) {
        ball.projectileSpriteRenderer->color = phantomColor;
        Globals::SetOutlineColor(ball.projectileSpriteRenderer.Get(), PhantomFX::shotOutline);
    }
    ball.Show();
}

void PhantomMage::QueueDestroy() {
    // Only the first call starts the timer; a repeated call can't postpone the exit.
    if (std::exchange(destroyQueued, true)) return;
    destroyStopwatchID = TimerService::Begin(0.25f);
}

void PhantomMage::DestroyMage() {
    if (std::exchange(departed, true)) return;
    currentPos = BodyPosition();
    PhantomFX::Vanish(currentPos);
    DestroyObject();
}
