/*
 * Runs a thrown blade through two phases, parted by boomerangReturning. When the flight timer
 * ends, Update has the primary blade create its partner, then turns it back with SetReboundVars;
 * the partner is turned back as it is made. From then on FixedUpdate bends each blade home to
 * parentTrans and times its bursts, and the primary also lays the shock lines. Init should precede
 * the flight, since it sets the home and the role.
 */
#include "attacks/projectiles/lightning/shock_boomerang.h"

#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/projectiles/lightning/shock_line.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* ShockBoomerang::Template() { return ::Template::Find("Projectiles/ShockBoomerang"); }

REGISTER_COMPONENT(ShockBoomerang);

void ShockBoomerang::Bind(Fields& f) {
    Projectile::Bind(f);
    f("topSprite", topSprite)("botSprite", botSprite);
}

void ShockBoomerang::Init(const Ref<SceneObject>& givenTrans, bool givenEmp, bool givenPrim) {
    parentTrans = givenTrans;
    isPrimary = givenPrim;
    if (!givenEmp) return;
    isEmpowered = true;
    streamHitCount = 10;
    atkStopwatch.SetDelay(0.12f);
}

void ShockBoomerang::Start() {
    Projectile::Start();
    if (attackBox) attackCol = attackBox->Get<CircleCollider>();
    if (isPrimary) Sounds::PlayAudioWithDistance("StandardSpin", {}, &Object());
}

void ShockBoomerang::Update() {
    if (IsSpent() || CheckMaxLifeTime()) return;
    if (boomerangReturning) {
        // A blade whose home has vanished ends at once instead of flying on.
        if (!parentTrans || Distance(Position(), parentTrans->Position()) < returningSnapDistance) ResetProjectile();
        return;
    }
    if (!TimerService::Check(flyStopwatchID)) return;
    if (isPrimary) {
        // The partner must be made before this blade rebounds, as it copies the outward direction
        // and speed and then rebounds itself. At speed 10 both return at 5; in the other order the
        // partner would be halved twice, to 2.5.
        CreatePartnerBoom();
        atkStopwatch.SetIsRunning(true);
    }
    SetReboundVars();
}

void ShockBoomerang::SetReboundVars() {
    boomerangReturning = goThroughWalls = true;
    attackBox->ChangeAttackInfoLevel(2);
    moveSpeed *= 0.5f;
    // Flying along (1, 0), the primary takes side (0, 1) and turns to about (-0.71, 0.71), while
    // the partner takes (0, -1) and turns to (-0.71, -0.71).
    const Vec2 side = isPrimary ? Vec2(-moveVector.y, moveVector.x) : Vec2(moveVector.y, -moveVector.x);
    moveVector = retVector = (side - moveVector).Normalized();
    retStopwatch.SetIsRunning(true);
    if (botSprite) botSprite->SetEnabled(false);
}

void ShockBoomerang::CreatePartnerBoom() {
    const Vec2 turned(-moveVector.y, moveVector.x);
    const auto partner = CreateProjectile<ShockBoomerang>(parentEntity.Get(), Template(), Position(),
                                                          Geometry::GetRotationQuaternion(turned));
    if (!partner) return;
    partner->parentObject = parentObject;
    // Attack info, role, direction and speed all come before SetReboundVars, which raises the
    // attack level, picks the side by isPrimary and works from moveVector and moveSpeed.
    if (attackBox->atkInfo) partner->attackBox->SetAttackInfo(*attackBox->atkInfo);
    partner->Init(parentTrans, isEmpowered, false);
    partner->moveVector = moveVector;
    partner->moveSpeed = moveSpeed;
    partner->SetReboundVars();
    partner->otherTrans = Object();
    otherTrans = partner->Object();
    partner->createBurst = createBurst;
}

void ShockBoomerang::FixedUpdate() {
    Projectile::FixedUpdate();
    if (IsSpent() || !boomerangReturning || !parentTrans) return;
    retLerpValue = retStopwatch.TimePercentage();
    const Vec2 home = (parentTrans->Position() - Position()).Normalized();
    // The squared weight keeps the curve wide at first: halfway through the 0.75 s it is 0.25, and
    // from the end on it stays 1, straight home. Blending starts from the fixed retVector, not
    // from the last moveVector, so the turn does not build on itself.
    moveVector = retVector + (home - retVector) * std::min(retLerpValue * retLerpValue, 1.0f);
    if (atkStopwatch.IsRunning()) return;
    atkStopwatch.SetIsRunning(true);
    // The exchange flips the flag and yields its old value, so a burst comes on every second tick,
    // starting with the first if createBurst was false. It stands first in the test so that the
    // flag flips even without attack info.
    if (!std::exchange(createBurst, !createBurst) && attackBox->atkInfo)
        LightningBurst::CreateBurst(Position(), attackBox->atkInfo.get(), 1.5f);
    // Only the primary lays lines, otherwise each gap would be filled twice.
    if (!isPrimary || !otherTrans) return;
    const Vec2 other = otherTrans->Position();
    const Vec2 between = other - Position();
    currentShockLine =
        CreateProjectile<ShockLine>(parentEntity.Get(), ShockLine::Template(), (Position() + other) * 0.5f,
                                    Geometry::GetRotationQuaternion(Vec2(-between.y, between.x)));
    if (!currentShockLine) return;
    currentShockLine->parentObject = parentObject;
    currentShockLine->moveSpeed = 0;
    currentShockLine->expandTime = 0.0625f;
    currentShockLine->endWidth = between.Length();
    currentShockLine->attackInterval = 0.125f;
    // Eight hits give 8 * 0.125 + 0.05 = 1.05 s, an empowered ten 1.3 s; the extra 0.05 s leaves
    // room after the last interval.
    currentShockLine->flyTime = static_cast<float>(streamHitCount) * 0.125f + 0.05f;
    if (attackBox->atkInfo) currentShockLine->attackBox->SetAttackInfo(*attackBox->atkInfo, 3);
    currentShockLine->finalAtkLevel = 3;
    currentShockLine->playAudio = false;
}
