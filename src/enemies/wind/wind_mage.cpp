/*
 * Gives a mage three wind spells, which InitFSM adds on top of the shared caster states. The fan
 * of arrows overrides steps of a base spread shot, while the twister and the tornado are skill
 * states with their own windup, release and exit. Those two release through one helper, Fling or
 * Raise, called from ExecuteSkill or, when the windup was cut short with a volley owed, from
 * OnExit. The helper counts the volley itself, and the exit releases before it runs the base exit.
 */
#include "areaeffects/air/tornado.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/air/twister.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "enemies/archetypes/mage.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

SKILL_LEVELS(SummonTornadoLevel, tick, last);
// The string has to match the name given to AddSkill in InitFSM; rename the two together.
READS_SKILL_LEVELS("WindMageSummonTornado", SummonTornadoLevel);

// Draws the air into a knot before it and looses five arrows of wind in a fan, recoiling from the shot; raises a
// twister overhead and sends it running at its target; and calls a tornado up round itself behind a drawn circle.
class WindMage : public Mage {
    class WindMageSpreadShotState : public BaseSpreadShotState {
    public:
        using BaseSpreadShotState::BaseSpreadShotState;

        void SetVars() override {
            projectileTemplate = MultiShotArrow::Template();
            projectileCount = 5;
            holdTime = 0;
            totalPositionCount = 30;
            castingAnimName = "PBAoE";
            spawnRange = 0.125f;
        }
        // The five gather together over the whole cast, where the base would make them one by one.
        void InitializeAttack() override {
            // Both times are set before the base initializes. castTime is zero because gatherTimer
            // does the waiting instead, and CreateAllProjectiles asks it.
            gatherTime = 1.75f * StdWindupTime();
            castTime = 0;
            BaseSpreadShotState::InitializeAttack();
            gatherTimer.Begin(gatherTime);
            const Vec2 effectPos = parent->HurtBoxPosition() + targetVector * 0.5f;
            const Vec3 turn = Geometry::GetRotationVector(targetVector);
            // The effects run for four fifths of the gathering and fade before the arrows appear:
            // a gatherTime of 1.75 gives 1.4 of effects and 0.35 without.
            const float effectTime = 0.8f * gatherTime;
            // Effects left from an earlier cast are stopped first, so the list holds just this
            // cast's.
            StopEffects();
            for (const auto& [pool, rate] :
                 {std::pair{"MiniTornadoEffect", 14.0f}, std::pair{"SpinningCircleBurst", 4.0f},
                  std::pair{"DustSuctionEffect", 60.0f}}) {
                effects.push_back(PlayEffect(
                    pool,
                    {.emissionRate = rate, .position = effectPos, .playTime = effectTime, .localEulerAngles = turn}));
            }
        }
        bool CreateAllProjectiles() override {
            // False means not yet, so the base has to ask again until the gathering is over.
            if (gatherTimer.Running()) return false;
            // Stops at the first call of ConjureFan that reports the fan complete. The loop is
            // bounded, at most six calls for five arrows, and true is returned either way, so the
            // cast cannot hang here.
            for (int i = 0; i <= projectileCount; ++i)
                if (ConjureFan(targetVector)) return true;
            return true;
        }
        // Settings for an arrow as it is made: at a steady 5 for 0.275 it would cover about 1.4
        // units. FireProjectile speeds it up afterwards.
        void ExtraCreateSettings(Projectile& shot) override {
            shot.flyTime = 0.275f;
            shot.moveSpeed = 5;
            shot.RefreshFlightTime();
        }
        void FireProjectile(Projectile& shot) override {
            BaseSpreadShotState::FireProjectile(shot);
            if (auto* arrow = dynamic_cast<MultiShotArrow*>(&shot)) arrow->SpeedUp();
            // The flight time is started afresh on firing, so time spent before that is not taken
            // from the flight. This applies also to a shot that is not a MultiShotArrow and gets
            // no SpeedUp.
            shot.RefreshFlightTime();
        }
        void FireAllProjectiles() override {
            BaseSpreadShotState::FireAllProjectiles();
            // The recoil: the mage is moved against its aim once the base has fired the arrows.
            parent->movement->moveVector = -targetVector;
            parent->movement->MoveToMoveVector(7);
            EmitDustCircle(60, 0.25f, parent->Position());
            StopEffects();
            Sounds::PlayAt("WindArrowEnd", parent->Position());
        }
        void OnExit() override {
            BaseSpreadShotState::OnExit();
            // Needed for a cast that is cut short. After a completed one FireAllProjectiles has
            // already emptied the list, and this does nothing.
            StopEffects();
        }

    private:
        void StopEffects() {
            for (const Ref<ParticleEffect>& effect : effects)
                if (effect) effect->Stop();
            effects.clear();
        }

        float gatherTime = 1;
        StateTimer gatherTimer{*this};
        std::vector<Ref<ParticleEffect>> effects;
    };

    // A ball of wind gathers overhead, swelling, and is flung at the target as a running twister.
    class WindMageSummonTwister : public State<WindMage, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            PlayCastingAnim();
            windupTime = 1.25f * StdWindupTime();
            BeginWindup(windupTime);
            if ((wbEffect = PoolManager::GetPoolItem<ParticleEffect>("WindBallSmallEffect"))) {
                wbEffect->followOffset = effectOffset;
                // The ball is tied to the hurt box and held 2 units above it by effectOffset, so
                // it goes along if the mage moves.
                wbEffect->reqFollowTrans = true;
                wbEffect->Play({.emissionRate = 0.5f,
                                .position = parent->HurtBoxPosition() + effectOffset,
                                .overrides = ParticleEffectOverrides::LayerOverlayDoodad,
                                .followTransform = parent->hurtBoxTransform});
            }
        }
        void WindupUpdate() override {
            // The emission swells with the windup: 0.5 at the start, 40.3 at a share of one half
            // and 80.1 at the end. The factor 0.8 keeps it short of the full 100.
            if (wbEffect && wbEffect->effectEmitter)
                wbEffect->effectEmitter->rate = 0.5f + 99.5f * Math::Clamp01(0.8f * windupTimer.Share());
            if (effectTimer.Done()) {
                effectTimer.Refresh(0.25f);
                if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
                    dust->EmitCircle(30, 0.05f, -1, -1, parent->Position());
            }
            PlayDirSimple(parent->anim, castingAnimName);
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            PlayCastingAnim(0.5f);
            DeactivatePowerUpEffect();
            Fling();
        }
        void OnExit() override {
            // Flings here only if the windup did not complete and a volley is owed, so a twister
            // already thrown by ExecuteSkill is not thrown twice.
            if (!progress->windupComplete && VolleysOwed() > 0) Fling();
            SkillState::OnExit();
            StopBall();
        }

    private:
        static constexpr Vec2 effectOffset{0, 2};

        void Fling() {
            // The twister starts from the hurt box itself, not from the ball drawn above it.
            const Ref<Projectile> shot = MakeOwnShot(Twister::Template(), parent->HurtBoxPosition(), targetVector);
            if ((currentTwister = shot.As<Twister>())) {
                currentTwister->parentObject = parent->Object();
                // Speed and flight time are scaled from what the shot came with, so this must run
                // once per shot. At a steady speed the range becomes 1.125 × 0.5, about 0.56 of
                // the usual.
                currentTwister->moveSpeed *= 1.125f;
                currentTwister->flyTime *= 0.5f;
                // Walls are ignored for the first 0.16, which lets a twister cast close to one get
                // under way.
                currentTwister->SetTimedIgnoreWalls(0.16f);
                currentTwister->useSetAtkCount = true;
                currentTwister->atkCount = 5;
                currentTwister->Aim(targetVector);
                currentTwister->SetArmed(true);
                currentTwister->RefreshFlightTime();
                EmitEffect("WindBurstEffect", {5, currentTwister->Position()});
            }
            // The ball goes and the volley counts even if no twister could be made.
            StopBall();
            CountVolley();
        }
        void StopBall() {
            if (wbEffect) wbEffect->Stop();
            wbEffect = nullptr;
        }

        Ref<Twister> currentTwister;
        Ref<ParticleEffect> wbEffect;
        // A puff of dust no oftener than this, also from one twister to the next.
        StateTimer effectTimer{*this, StateTimer::AcrossRuns{}};
    };

    // A tornado rises round the mage behind a circle drawn at its feet.
    class WindMageSummonTornadoState : public State<WindMage, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            PlayCastingAnim();
            windupTime = 1.5f * StdWindupTime();
            BeginWindup(windupTime);
            // windupTime must be set by now, as the circle is timed by it. A standard time of 1
            // gives a windup of 1.5, with the drawing done after 1.2 and 0.3 left to get clear.
            castingCircle = CastingCirclePool::Spawn("Draw", parent->Position(),
                                                     {.parentObj = parent->Object(),
                                                      .useCastTime = true,
                                                      .castTime = windupTime,
                                                      .unitSizeX = 3.5f,
                                                      .color = CastingCircle::enemyColor,
                                                      .drawTime = 0.8f * windupTime});
        }
        void WindupUpdate() override { PlayDirSimple(parent->anim, castingAnimName); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            PlayCastingAnim(0.5f);
            DeactivatePowerUpEffect();
            Raise();
        }
        void OnExit() override {
            // Read once, before the base exit, so that raising the tornado and releasing the
            // circle go by the same answer.
            const bool completed = progress->windupComplete;
            if (!completed && VolleysOwed() > 0) Raise();
            SkillState::OnExit();
            // Only a cast that was cut short takes its circle away here. After a completed one
            // just the reference is dropped.
            if (!completed) CastingCirclePool::Release(castingCircle, parent->Object());
            castingCircle = nullptr;
        }

    private:
        void Raise() {
            // The tornado stands where the mage is when the spell goes off, and may hit up to five
            // times.
            if ((currentTornado = MakeOwnHazard<Tornado>(Tornado::Template(), parent->HurtBoxPosition()))) {
                Arm(currentTornado->attackBox.Get());
                currentTornado->maxHitCount = 5;
            }
            CountVolley();
        }

        Ref<CastingCircle> castingCircle;
        Ref<Tornado> currentTornado;
    };

    void InitFSM() override {
        // The caster states are given the same name under which the spread shot is added below,
        // which makes it the mage's ordinary attack.
        auto& attack = AddCasterStates("WindMageMultiShot");
        attack.attackCD = 3.25f;
        AddSkill<WindMageSpreadShotState>("WindMageMultiShot");
        // AddSkill returns the new state, so its casting animation can be set on the spot. The
        // spread shot names its own in SetVars instead.
        AddSkill<WindMageSummonTwister>("WindMageSummonTwister",
                                        {.difficulty = 1, .priority = 5, .maxRadius = 9, .cooldown = 7})
            .castingAnimName = "Drop";
        // The reach is less than half the twister's because this tornado rises round the mage and
        // not at the target.
        AddSkill<WindMageSummonTornadoState>("WindMageSummonTornado",
                                             {.difficulty = 2, .priority = 5, .maxRadius = 4.25f, .cooldown = 8})
            .castingAnimName = "PBAoE";
    }
};

REGISTER_ENEMY(WindMage);
