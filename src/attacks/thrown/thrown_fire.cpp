/*
 * Flies two fire projectiles and turns each landing into area attacks. Both take their skill
 * record through Initialize, mark the danger with casting circles in Start, and do their damage in
 * OnLanding through newly spawned objects that carry the record. The fireball leaves one pillar;
 * the flask leaves a blast and two walls of fire in opposite directions. The circles come after
 * the base Start, because a throw begun there can move targetPosition by its line cast or random
 * offset.
 */
#include "attacks/thrown/thrown_fire.h"

#include "areaeffects/fire/fire_pillar.h"
#include "areaeffects/waves/fire_waves.h"
#include "attacks/attack_tools.h"
#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/markers/casting_circle.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ThrownFireball::Template() { return ::Template::Find("ThrownItems/ThrownFireball"); }
const ::Template* ThrownFireTrail::Template() { return ::Template::Find("ThrownItems/ThrownFireTrail"); }

// -- ThrownFireball

REGISTER_COMPONENT(ThrownFireball);

void ThrownFireball::Awake() {
    ThrownItem::Awake();
    spriteTrans = Find("ItemSprite");
    spriteRenderer = spriteTrans->Get<SpriteRenderer>();
}

void ThrownFireball::Initialize(std::string_view givenCat, std::string_view givenID, int givenLv,
                                Vec3 givenRotationVec) {
    skillCat = givenCat;
    skillID = givenID;
    skillLv = givenLv;
    endAngleVec = startAngleVec = givenRotationVec;
    // Mirrors the angle across the vertical and keeps its sign: 30 gives 150, -30 gives -150 and 0
    // gives 180.
    endAngleVec.z = std::copysign(180 - std::abs(givenRotationVec.z), givenRotationVec.z);
    initialized = true;
}

void ThrownFireball::Start() {
    ThrownItem::Start();
    // Takes the same atkRadius as the pillar, so that the ring matches the area that will burn.
    if (useCastCircle)
        currentCastingCircle = CastingCirclePool::Spawn("Draw", targetPosition,
                                                        {.parentObj = Object(),
                                                         .trackParent = false,
                                                         .unitSizeX = atkRadius,
                                                         .color = CastingCircle::enemyColor,
                                                         .drawTime = 0.05f});
    EmitFireBurst(3, Position());
    if (Geometry::GetPrimaryDirection(atkVector) == FacingDirection::Left)
        spriteTrans->SetLocalScale(GameNumbers::ScaleVecFlipX);
    Sounds::PlayAt("FireballCast", Position(), 1.1f);
}

// High up, it passes over the walls.
void ThrownFireball::LateUpdate() { spriteRenderer->SetSortingLayer(heightLerpValue > 3 ? "UI" : "Actor"); }

void ThrownFireball::OnLanding() {
    ThrownItem::OnLanding();
    // Empties the field as it reads it, so the ball holds no link to a pooled circle that may be
    // handed out again.
    if (const auto circle = std::exchange(currentCastingCircle, nullptr)) circle->Reset();
    FireExplosion::SpawnExplosion(Position(), 1, 1, 40, 40);

    // Given no parent, so removing the ball does not take the pillar with it.
    const auto pillar = Spawning::MakeCopy<FirePillar>(FirePillar::Template(), nullptr, Position());
    pillar->attack->SetAttackInfo(skillCat, skillID, skillLv);
    pillar->attack->knockbackOverwriteVector = atkVector;
    pillar->attackRadius = atkRadius;
    pillar->delay = 0;
    pillar->duration = atkDuration;
    pillar->useCastingCircle = false;
}

// -- ThrownFireTrail

REGISTER_COMPONENT(ThrownFireTrail);

void ThrownFireTrail::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("rotationsPerSecond", rotationsPerSecond)("trailCount", trailCount)("explosionSize", explosionSize);
}

void ThrownFireTrail::Awake() {
    ThrownItem::Awake();
    castColor = CastingCircle::enemyColor;
}

void ThrownFireTrail::Initialize(std::string_view givenCategory, std::string_view givenID, Vec2 givenVector,
                                 FacingDirection givenFacing) {
    skillCategory = givenCategory;
    skillID = givenID;
    trailVector = givenVector;
    facingDir = givenFacing;
    initialized = true;
}

void ThrownFireTrail::Start() {
    // Leaves ahead of the base Start, so no flight begins and no circles are drawn.
    if (!initialized) return DestroyObject();
    ThrownItem::Start();
    MarkTheLine();
}

void ThrownFireTrail::MarkTheLine() {
    // Runs evenly to both sides of the target: a trailCount of 5 gives i from -4 to 4, nine
    // circles with the explosion's own at 0. A trailCount of 1 leaves just the centre, and 0 draws
    // nothing.
    for (int i = 1 - trailCount; i < trailCount; ++i) {
        const Vec2 spot = targetPosition + trailVector * static_cast<float>(i);
        CastingCirclePool::Spawn(i == 0 ? "Draw" : "Spin", spot,
                                 {.parentObj = Object(),
                                  .trackParent = false,
                                  .unitSizeX = i == 0 ? explosionSize : 0.5f,
                                  .color = castColor,
                                  .drawTime = baseFlightTime});
    }
}

void ThrownFireTrail::FixedUpdate() {
    ThrownItem::FixedUpdate();
    // One rotation a second over a 0.02 s step is 7.2 degrees. The turn adds up from step to step,
    // so rotateSprite in the base, which sets the angle outright, would undo it.
    const float turn = rotationsPerSecond * 360 * Time::Delta();
    spriteTrans->Rotate(facingDir == FacingDirection::Right ? turn : -turn);
}

void ThrownFireTrail::OnLanding() {
    ThrownItem::OnLanding();
    Explode();
    CreateFireTrail(trailVector);
    CreateFireTrail(-trailVector);
}

void ThrownFireTrail::Explode() {
    const auto blast = Spawning::MakeCopy<Attack>(Attack::CircleTemplate(), Object().Parent(), Position());
    blast->SetAttackInfo(skillCategory, skillID);
    // explosionSize counts as a radius, so 1.5 gives a scale of 3.
    blast->Object().SetLocalScale(Vec3::One * (2 * explosionSize));
    blast->DestroyObject(0.125f);
    FireExplosion::SpawnExplosion(Position());
    ShakeCamera(1);
}

void ThrownFireTrail::CreateFireTrail(Vec2 direction) const {
    const auto wall = Spawning::MakeCopy<FireWall>(FireWall::Template(), Object().Parent(), Position());
    wall->SetSkillData(skillCategory, skillID, 2);
    // The count includes the column at the landing point, so five columns cover offsets 0 to 4,
    // the ones that MarkTheLine circled on this side.
    wall->SetColumnCount(trailCount);
    wall->moveVector = direction;
    wall->spawnAtOrigin = true;  // So that it burns exactly where its circles warned.
    wall->spawnRate = 0.025f;
    wall->destroyDelay = 0.0625f;
}
