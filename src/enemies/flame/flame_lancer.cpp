/*
 * A lancer who throws a fireball in an arc, leaps into a ring of fire and sends out a burning
 * slash. The throw and the slash are standing casts, which aim on entry and launch in Strike. They
 * name FlameLancer as their owner, so that parent gives them the emitter at the lance's tip, which
 * InitComponents must have found before they run. The spin instead builds on the lancer's leap and
 * puts a fire zone in the place of its lance strike.
 */
#include "areaeffects/fire/fire_zone.h"
#include "attacks/attack_tools.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/fire/fire_shots.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_fire.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "enemies/archetypes/lancer.h"
#include "enemies/enemy_spawn.h"
#include "enemies/flame/flame_tools.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

struct SkillRules;

// The levels of the skill rows that this file reads.
namespace {
SKILL_LEVELS(FireSpinLevel, zone, burst);
READS_SKILL_LEVELS("FlameLancerFireSpin", FireSpinLevel);
}  // namespace

// Lobs fireballs from its lance, lands in a whirl of fire, and cuts a burning crescent.
class FlameLancer : public Lancer {
    class FlameLancerThrownFireballState : public StandingCast<FlameLancer> {
    public:
        using StandingCast::StandingCast;

        // The wind-up is half the standard one. A strikePose of 1 shows the end of the clip at the
        // strike, where the default shows its middle.
        void SetVars() override {
            castingAnimName = "PointUp";
            useTargetHurtBox = false;
            windupFactor = 0.5f;
            strikePose = 1;
        }
        // The landing spot is settled here and not at the strike, so a target who moves during the
        // wind-up can get clear. It lies short of the target: for one at (6, 0) and a targetVector
        // of (1, 0) it is (5, 0).
        void OnEnter() override {
            StandingCast::OnEnter();
            exitTime = 1.25f * StdExitTime();
            parent->attack->Object().SetLocalAngle(0);
            throwPosition = ThrowPoint();
        }
        // The base replays the clip every frame to hold its first pose. Doing nothing lets the
        // clip begun on entry run on.
        void WindupUpdate() override {}

    private:
        void Strike() override {
            const Vec2 tip = parent->lanceFireEmitter->Position();
            // Turns the ball's starting angle upwards, even for a target below: a targetVector of
            // (0.6, -0.8) becomes (0.6, 1.8). As y is never less than 1, there is always a length
            // to normalize.
            const Vec2 heading = Vec2(targetVector.x, std::abs(targetVector.y)) + Vec2::Up;
            const auto fireball = MakeOwnHazard<ThrownFireball>(ThrownFireball::Template(), tip);
            fireball->spriteStartPosition = Vec2::Up;
            fireball->targetPosition = throwPosition;
            fireball->Initialize(parent->skillCategory, skillID, 1, Geometry::GetRotationVector(heading.Normalized()));
            EmitEffect("SmokeEmitter", {3, tip});
            EmitMuzzleBurst(10, tip, Vec2::Up);
        }

        Vec2 throwPosition;
    };

    class FlameLancerFireSpinState : public LancerLeapAttackState {
    public:
        using LancerLeapAttackState::LancerLeapAttackState;

        // The pause after landing is 0.75 longer than the standard exit, which keeps the lancer in
        // place while the zone burns.
        void SetVars() override {
            jumpOffset = -1;
            landingPause = StdExitTime() + 0.75f;
            useCastingCircle = false;
        }
        // The wind-up is begun after the base has entered, so that the quarter length given here
        // is the one in force.
        void OnEnter() override {
            LancerLeapAttackState::OnEnter();
            BeginWindup(0.25f * StdWindupTime());
        }
        // No lance strike is made, only the clip is played; the fire zone made on landing does the
        // harm.
        void CreateLanceStrike() override { PlayDirectional(parent->anim, "Charging"); }
        // The zone is placed where the lancer has really come down, not where the leap was aimed.
        void OnLanding() override {
            LancerLeapAttackState::OnLanding();
            currentFireZone = MakeHazard<FireZone>(FireZone::Template(), nullptr, parent->Position());
            Arm(currentFireZone->attack);
            ShakeCamera(0.3f);
        }
        // Leaving early puts the fire out with the spin, while a zone that has run its course is
        // left alone. There may be no zone yet, if the leap was broken off before its first
        // landing.
        void OnExit() override {
            LancerLeapAttackState::OnExit();
            if (currentFireZone && !currentFireZone->durationCompleted) currentFireZone->Reset();
        }

    private:
        Ref<FireZone> currentFireZone;
    };

    class FlameLancerFlameSlashState : public StandingCast<FlameLancer> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override {
            castingAnimName = "Attack";
            windupFactor = 1.25f;
            strikePose = 1;
        }
        // The clip's name depends on the facing, which is known only now, so it is built and
        // played again after the base has played the plain one. It starts from "Attack" each time,
        // so endings do not pile up. The attack box is turned before the smoke is placed, because
        // the emitter sits under it.
        void OnEnter() override {
            StandingCast::OnEnter();
            castingAnimName = "Attack" + EnumName(parent->FaceTarget(parent->Position() + targetVector));
            PlayCastingAnim();
            parent->TurnAttackBox(targetVector);
            parent->lanceFireEmitter->Play();
            EmitEffect("SmokeEmitter", {3, parent->lanceFireEmitter->Position()});
        }
        // Holds the clip a quarter of the way in, with the lance already drawn back, instead of at
        // its start.
        void WindupUpdate() override { PlayCastingAnim(0.25f); }
        // Strike puts the lance out too; this covers a slash that is broken off during the
        // wind-up.
        void OnExit() override {
            StandingCast::OnExit();
            parent->lanceFireEmitter->Stop();
        }

    private:
        // At a speed of 20 for 0.6 the slash carries about 12 units if nothing stops it.
        void Strike() override {
            const auto slash = MakeOwnShot(FlameSlash::Template(), parent->HurtBoxPosition(), targetVector);
            slash->Aim(targetVector);
            slash->moveSpeed = 20;
            slash->flyTime = 0.6f;
            Sounds::PlayAt("StandardHeavySwing", parent->Position());
            EmitEffect("SmokeEmitter", {6, parent->lanceFireEmitter->Position()});
            parent->lanceFireEmitter->Stop();
            ShakeCamera(0.2f);
        }
    };

    void InitComponents() override {
        Lancer::InitComponents();
        lanceFireEmitter = Find<ParticleSystem>("EnemyAttackBox/LanceFireEmitter");
    }

    // The throw is meant for distance: with an attackRadius of 5, say, the target must be at least
    // 3 away. The spin has the highest priority of the three but reaches only to 6.
    void InitFSM() override {
        attackSkillID = "FlameLancerAttack";
        AddLancerStates();
        AddPitDash(0);
        AddSkill<FlameLancerThrownFireballState>(
            "FlameLancerThrownFireball",
            {.priority = 7, .minRadius = 0.6f * attackRadius, .maxRadius = alertRadius, .cooldown = 7});
        AddSkill<FlameLancerFireSpinState>("FlameLancerFireSpin",
                                           {.difficulty = 1, .priority = 9, .maxRadius = 6, .cooldown = 7});
        AddSkill<FlameLancerFlameSlashState>("FlameLancerFlameSlash",
                                             {.difficulty = 2, .priority = 5, .maxRadius = alertRadius, .cooldown = 8});
    }

    Ref<ParticleSystem> lanceFireEmitter;  // At the lance's tip.
};

REGISTER_ENEMY(FlameLancer);
