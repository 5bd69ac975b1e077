/*
 * Runs a walking stone enemy and its larger kin, which adds a ground slam, a health bar and a loot
 * table of its own. Both take their common states from AddStatueStates; each InitFSM names its
 * attack skill first and enters the default state last. The slam is a skill state driven by three
 * timers begun together on entry: while the first runs a circle grows, then Slam strikes once,
 * then the hit box closes and the state ends. Since the state can be left in the charge or in the
 * strike, OnExit puts away whatever either stage had set up.
 */
#include "enemies/uniques/moving_statue.h"

#include "areaeffects/explosion.h"
#include "attacks/attack_tools.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/dust_emitter.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "ui/hud/world_bars.h"

REGISTER_ENEMY(MovingStatue);
REGISTER_ENEMY(SuperMovingStatue);

void MovingStatue::Bind(Fields& f) {
    Enemy::Bind(f);
    f.Method("EmitFootstepDust", this, &MovingStatue::EmitFootstepDust);
}

void MovingStatue::InitComponents() {
    Entity::InitComponents();
    dustEmitter = Spawning::MakeCopy<DustEmitter>(DustEmitter::Template(), Object().Parent().Get(), Position());
    dustEmitter->parentTrans = Object();
}

void MovingStatue::InitAudio() {
    attackAudioID = "StandardHeavySwing";
    attackAnimAudioPlayTime = 0.5f;
    minPitch = 0.8f;
    maxPitch = 1.0f;
    hurtAudioIDs.clear();
    deadAudioIDs = {"MovingStatueDead"};
}

// The list has no Hurt state, in keeping with a statue that blows do not stagger.
void MovingStatue::AddStatueStates() {
    AddState<IdleState>("Idle").multiAnimIdle = true;
    AddState<GoBackState>("GoBack");
    AddState<ChaseState>("Chase");
    AddState<EnemyDeadState>("Dead");
    AddState<EnemyFrozenState>("Frozen");
    AddState<EnemyFallState>("Fall");
    AddState<MovingStatueAttackState>("Attack");
}

void MovingStatue::InitFSM() {
    attackSkillID = "NeutralGolemAttack";
    AddStatueStates();
    fsm->ChangeState(fsm->defaultStateName);
}

// The puff is led in the direction of travel, more along x than y: a velocity of (2, 1) offsets it
// by (0.6, 0.1), and none leaves it at Position() itself. Without an emitter or a body nothing is
// emitted.
void MovingStatue::EmitFootstepDust() {
    if (!dustEmitter || !rigidbody2D) return;
    const Vec2 velocity = rigidbody2D->Velocity();
    dustEmitter->EmitCircle(20, 0.3f, -1, -1, Position() + Vec2(velocity.x * 0.3f, velocity.y * 0.1f));
}

void MovingStatue::MovingStatueAttackState::OnEnter() {
    AttackState::OnEnter();
    Sounds::PlayAt("MovingStatueRoar", parent->Position());
}

// -- The colossus

void SuperMovingStatue::InitComponents() {
    MovingStatue::InitComponents();
    groundSlamAttackBox = Find<Attack>("GroundSlamAttackBox");
}

// Its bar sits centred under its feet.
void SuperMovingStatue::Start() {
    MovingStatue::Start();
    chestLootTableID = "TreasureChestMiniBoss";
    healthBar = Instantiate<HealthBar>(HealthBar::Template(), {.position = Position()});
    healthBar->parentTrans = Object();
    healthBar->parentHealth = health;
    healthBar->SetBarDimensions(0.4f, 0.6f, 0.46f, 0.48f);
}

void SuperMovingStatue::OnDestroy() {
    // The bar was instantiated with a position and no parent, so it is destroyed by hand; the
    // check covers a colossus that goes before Start has made one.
    if (healthBar) healthBar->DestroyObject();
    MovingStatue::OnDestroy();
}

void SuperMovingStatue::InitFSM() {
    // MovingStatue::InitFSM is not called from here: it would name the other attack skill, and
    // enter the default state before the slam had been added.
    attackSkillID = "SuperGolemAttack";
    AddStatueStates();
    AddSkill<GroundSlamState>("SuperGolemSlam", {.difficulty = 0, .priority = 5, .maxRadius = 3, .cooldown = 8});
    fsm->ChangeState(fsm->defaultStateName);
}

void SuperMovingStatue::GroundSlamState::OnEnter() {
    SkillState::OnEnter();
    PlayDirectional(parent->anim, "GroundSlam", 0);
    chargeTimer.Begin(chargeTime);
    // Each timer counts from entry, so the lengths are summed: the strike falls at 1.25 s, the hit
    // box closes at 1.5 s and the state ends at 3.25 s.
    attackDisableTimer.Begin(chargeTime + attackDisableTime);
    slamExitTimer.Begin(chargeTime + attackDisableTime + slamExitTime);
    castingCircle = CastingCirclePool::Spawn("Draw", parent->Position(),
                                             {.parentObj = parent->Object(),
                                              .unitSizeX = startScale,
                                              .color = CastingCircle::enemyColor,
                                              .drawTime = chargeTime * castTimeToChargeTimeRatio});
    PlayAtPitch("MovingStatueRoar", parent->Position(), 1);
    PlayAtPitch("EarthChargeUp", parent->Position(), 1);
}

void SuperMovingStatue::GroundSlamState::Update() {
    if (!run->slammed) {
        if (chargeTimer.Running()) {
            // Set back to its start on each update, the clip is held there until Slam jumps it to
            // the halfway point.
            PlayDirectional(parent->anim, "GroundSlam", 0);
            // The circle is full before the blow lands. With a ratio of 0.6 it is half grown 0.375
            // s into the 1.25 s charge and reaches endScale at 0.75 s, where the clamp holds it.
            const float grown = chargeTimer.Share() / castTimeToChargeTimeRatio;
            if (castingCircle) castingCircle->SetScale(endScale * Math::Clamp01(grown));
            return;
        }
        Slam();
    }
    if (attackDisableTimer.Done()) ToggleSlamBox(false);
    if (slamExitTimer.Done()) ExitTransition();
}

void SuperMovingStatue::GroundSlamState::Slam() {
    run->slammed = true;
    if (parent->dustEmitter) parent->dustEmitter->EmitCircle(200, 1);
    ShakeCamera(1);
    if (const Ref<Attack> box = parent->groundSlamAttackBox) {
        // The box gets its attack info before it is switched on, so that its first contact already
        // counts as this skill's.
        box->SetAttackInfo(parent->skillCategory, skillID, 1);
        ToggleSlamBox(true);
        box->Object().SetPosition(parent->Position());
    }
    PlayDirectional(parent->anim, "GroundSlam", 0.5f);
    CastingCirclePool::Release(castingCircle, parent->Object());
    MakeOwnHazard<Explosion>(Explosion::Template())->Explode(2);
    Sounds::PlayAt("MeteorExplosion", parent->Position());
    CountVolley();
}

// Leaving early, frozen or killed in the strike, must not leave the hit box live until the next slam. A guest's copy
// still charging as the host's statue, having slammed, moves on slams as it leaves.
void SuperMovingStatue::GroundSlamState::OnExit() {
    if (VolleysOwed() > 0) Slam();
    SkillState::OnExit();
    ToggleSlamBox(false);
    CastingCirclePool::Release(castingCircle, parent->Object());
}

void SuperMovingStatue::GroundSlamState::ToggleSlamBox(bool status) const {
    if (!parent->groundSlamAttackBox) return;
    if (const Ref<Collider> box = parent->groundSlamAttackBox->Get<Collider>()) box->SetEnabled(status);
}
