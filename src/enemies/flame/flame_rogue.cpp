/*
 * A rogue with a thrown star, a burning dash and a breath of fire. The star and the breath are
 * standing casts that do their work in Strike. The dash wraps DashState: it crouches first,
 * holding the base back until the wind-up is over, then runs with a wall of fire rising behind it
 * and bursts once as it stops. The burst is counted as a volley, which is how the host's enemy and
 * a guest's copy agree on whether it is still owed when the state is left.
 */
#include "areaeffects/fire/fire_blast.h"
#include "areaeffects/waves/fire_waves.h"
#include "attacks/projectiles/fire/fire_shots.h"
#include "attacks/projectiles/plain/shuriken.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "enemies/archetypes/rogue.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/flame/flame_tools.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

struct SkillRules;

// The levels of the skill rows that this file reads.
namespace {
SKILL_LEVELS(FlameRushLevel, rush, trail);
READS_SKILL_LEVELS("FlameRogueFlameRush", FlameRushLevel);
}  // namespace

// Never hides: it throws a homing star, rushes in on a trail of fire, and breathes flame.
class FlameRogue : public Rogue {
    class FlameRogueFireShurikenState : public StandingCast<> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override { castingAnimName = "Charging"; }
        void WindupUpdate() override {}

    private:
        void Strike() override {
            // Takes the place of the casting pose that the base has set just before calling
            // Strike.
            PlayDirectional(parent->anim, "Attack", 1);
            Sounds::PlayAudioWithDistance("RogueAttack", parent->Position());
            // The shot is made facing up and gets its course from moveVector; the target's hurt
            // box is what it then homes on.
            const auto star = MakeOwnShot(FireShuriken::Template(), parent->HurtBoxPosition(), Vec2::Up).As<Shuriken>();
            star->moveVector = targetVector;
            star->targetTrans = parent->closestTargetInfo().hurtBoxTransform;
        }
    };

    // A dash with a wind-up, which ends in a blast.
    class FlameRogueFlameRushState : public DashState {
    public:
        using DashState::DashState;

        // With playDashEffects off, the base does not lay the fire itself: Crouch calls
        // PlayDashEffects once the wind-up is over, so no flames rise while the rogue still
        // crouches.
        void SetVars() override {
            playDashEffects = trackTarget = false;
            castingAnimName = "Crouch";
        }
        // The wind-up is begun after the base has entered, and the movement is ended so that the
        // rogue crouches on the spot.
        void OnEnter() override {
            DashState::OnEnter();
            BeginWindup(1.25f * StdWindupTime());
            parent->movement->EndMovement();
            Sounds::PlayAudioWithDistance("VacuumExplosionForm", parent->Position());
        }
        // Crouches, dashes and then bursts, one stage after the other. While isDashing holds, the
        // exchange is not reached. On the first frame after the dash it returns false and stores
        // true, so the burst follows; on later frames it returns true and nothing more happens.
        void Update() override {
            if (!progress->windupComplete) return Crouch();
            DashState::Update();
            if (isDashing || std::exchange(run->dashComplete, true)) return;
            // The state may be over by now, and the next one glowing.
            if (fsm->IsIn(name)) DeactivatePowerUpEffect();
            BurstOnce();
        }
        // Physics steps run apart from Update, so they need the same check, or the dash would set
        // off during the crouch.
        void FixedUpdate() override {
            if (progress->windupComplete) DashState::FixedUpdate();
        }
        // A guest's copy, a moment behind, is still on its way as the host's enemy bursts and moves on.
        void OnExit() override {
            if (VolleysOwed() > 0) BurstOnce();
            DashState::OnExit();
            // The wall takes its places from the rogue, so it has to be stopped here, or the trail
            // would follow into the next state. It is null if no dash has got past its crouch yet.
            if (currentFireWall) currentFireWall->StopWave();
        }
        // A wall that does not advance by itself: its moveVector is zero and its columns spawn at
        // the rogue's own object, so the dash draws the trail. The 2 selects the second level of
        // the skill row, trail, while the burst is armed separately.
        void PlayDashEffects() override {
            currentFireWall = MakeOwnHazard<FireWall>(FireWall::Template());
            currentFireWall->SetColumnCount(8);
            currentFireWall->moveVector = {};
            currentFireWall->spawnRate = 0.025f;
            currentFireWall->destroyDelay = 0.5f;
            currentFireWall->SetSkillData(parent->skillCategory, skillID, 2);
            currentFireWall->spawnWaveThroughStopLayermask = true;
            currentFireWall->stopLayerMask = ChaosCollisions::layerAllWallAndObst;
            currentFireWall->spawnTransform = parent->Object();
        }

    private:
        // The count goes up with the burst, so that OnExit finds nothing owed and does not burst a
        // second time.
        void BurstOnce() {
            CreateBurst(parent->Position());
            CountVolley();
        }
        // Runs each frame until the timer is done, with the flames streaming opposite to the dash.
        // The last call sets the flag and starts trail and clip; DashState::Update first runs on
        // the next frame.
        void Crouch() {
            if (!windupTimer.Done()) {
                PlayCastingAnim();
                return EmitGatheringFlames(parent->Position(), -dashVector);
            }
            progress->windupComplete = true;
            PlayDashEffects();
            PlayDirectional(parent->anim, "Dash");
        }
        // It outlasts the state, which ends with the dash, before anyone could be struck.
        void CreateBurst(Vec2 position) const {
            const auto burst = MakeOwnHazard<Attack>(Attack::CircleTemplate(), position);
            burst->Object().SetLocalScale(Vec2(5, 5));
            Arm(burst);
            // The hit lasts only 0.125, while the explosion and the burn mark are separate effects
            // with times of their own.
            burst->Object().Destroy(0.125f);
            FireExplosion::SpawnExplosion(position, 2, 1, 40, 50);
            EmitEffect("BurnMarkLargeEmitter", {1, position, ParticleEffectOverrides::StartLifeTimeTwo});
            Sounds::PlayAt("BlazingBlitzEnd", position);
        }

        Ref<FireWall> currentFireWall;
        // What each run of it begins without.
        struct Run {
            bool dashComplete = false;
        };
        Fresh<Run> run{*this};
    };

    class FlameRogueFireBlastState : public StandingCast<> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override {
            castingAnimName = "Backhand";
            windupFactor = 1.5f;
        }
        // The base call keeps the first pose held; the flames are added to it every frame.
        void WindupUpdate() override {
            StandingCast::WindupUpdate();
            EmitGatheringFlames(parent->HurtBoxPosition(), targetVector);
        }

    private:
        // The blast is turned towards the target, and its knockback is set to push along the
        // breath. Both the arming and the knockback must be in place before Blast sets it off.
        void Strike() override {
            const auto blast = MakeOwnHazard<FireBlast>(FireBlast::Template(), parent->HurtBoxPosition(),
                                                        Geometry::GetRotationQuaternion(targetVector));
            Arm(blast->attack);
            blast->attack->knockbackOverwriteVector = targetVector;
            blast->Blast();
        }
    };

    // The ranges divide the work: at 7 units only the star can be chosen, and below 3 only the
    // rush and the breath. Between 3 and 5 all three are in range, and priority and cooldown come
    // into play.
    void InitFSM() override {
        attackSkillID = "FlameRogueAttack";
        AddStandardStates();
        AddState<SurroundState>("Surround");
        AddState<AttackStateRotational>("Attack");
        AddPitDash(0);
        AddSkill<FlameRogueFireShurikenState>("FlameRogueFireShuriken",
                                              {.priority = 6, .minRadius = 3, .maxRadius = 8, .cooldown = 7});
        AddSkill<FlameRogueFlameRushState>("FlameRogueFlameRush",
                                           {.difficulty = 1, .priority = 5, .maxRadius = 6, .cooldown = 8});
        AddSkill<FlameRogueFireBlastState>("FlameRogueFireBlast",
                                           {.difficulty = 2, .priority = 7, .maxRadius = 5, .cooldown = 8});
    }
};

REGISTER_ENEMY(FlameRogue);
