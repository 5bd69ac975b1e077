/*
 * Gives a zone enemy its own attack, hurt and death states on top of what ZoneEnemy sets up. The
 * attack is the only one with lasting data: it enters its spike waves in a ledger that is
 * restarted on entry and closed once the last wave is out. The other two call their base state
 * first and then add leaves, splinters or sounds.
 */
#include "areaeffects/waves/earth_waves.h"
#include "attacks/attack_tools.h"
#include "attacks/hazards.h"
#include "core/animation/animation_tools.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/pools/pool_manager.h"
#include "enemies/archetypes/zone_enemy.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

// A rooted shrub of stone and leaf that stamps and sends lines of spikes out in a star.
class EarthZoneEnemy : public ZoneEnemy {
    static constexpr Vec2 leafOffset{0, 1.5f};

    class EarthZoneAttackState : public ZoneAttackState {
    public:
        using ZoneAttackState::ZoneAttackState;

        void OnEnter() override {
            ZoneAttackState::OnEnter();
            // The ledger must be restarted before ExecuteAttack writes to it, so that waves of an
            // earlier stamp are not counted with this one.
            made.Restart(fsm->FollowsHost());
            Sounds::PlayAudioWithDistance("BlobCharge", parent->Position());
        }
        void ExecuteAttack() override {
            PlayDirectional(parent->anim, "Attack", 0.5f);
            currentPosition = parent->Position();
            if (const auto leaves = PoolManager::GetPoolItem<LeafEmitter>("FallingLeafEmitter"))
                leaves->EmitSingle(
                    {parent->Draws().Range(1, 3), currentPosition + leafOffset, ParticleEffectOverrides::Radius0p75});
            PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(20, 0.1f, 4, -1, currentPosition);
            ShakeCamera(0.25f);
            EmitEffect("FloorCrater", {1, currentPosition});
            EmitDustCircle(25, 1, currentPosition);
            Sounds::PlayAt("RockExplode", currentPosition);
            const int randOffset = parent->Draws().Range(0, 2);
            // The cast drops the fraction before doubling: a difficulty of 0 gives 8, 0.5 gives 10
            // and 1 gives 12. The loop goes up by 2, so 4, 5 or 6 waves are sent.
            waveCount = 2 * static_cast<int>(4 + 2 * Math::Clamp01(parent->DifficultyValue()));
            for (int i = 0; i < waveCount; i += 2) {
                // Angle 0 points straight up and grows clockwise, as sine is used for x. With
                // waveCount 8 and no offset, i = 2 gives (1, 0). An offset of 1 turns the whole
                // star by half the gap between two waves.
                const float angle = 2 * Math::Pi * static_cast<float>(i + randOffset) / static_cast<float>(waveCount);
                CreateEarthWave({std::sin(angle), std::cos(angle)});
            }
            // Closes the volley only after the loop, when each wave has been entered through
            // &made.
            made.EndVolley();
            if (!fsm->FollowsHost()) parent->volleysOnLeaving = 1;
            ZoneAttackState::ExecuteAttack();
        }

    private:
        void CreateEarthWave(Vec2 direction) {
            const auto wave =
                MakeHazard<SpikeWave>(SpikeWave::Template(), nullptr, parent->Position() + direction, {}, &made);
            wave->SetSkillData(parent->skillCategory, "EarthZoneAttack");
            wave->moveVector = direction;
            // The first wave of a stamp gets false and the later ones true, because the flag is
            // read before it is set. Run starts it at false again for the next stamp.
            wave->playSoundOnce = run->audioPlayed;
            run->audioPlayed = true;
        }

        int waveCount = 4;
        Vec2 currentPosition;
        HazardLedger made;
        // What each run of it begins without.
        struct Run {
            bool audioPlayed = false;
        };
        Fresh<Run> run{*this};
    };

    class EarthZoneHurtState : public ZoneHurtState {
    public:
        using ZoneHurtState::ZoneHurtState;

        void OnEnter() override {
            ZoneHurtState::OnEnter();
            if (const auto leaves = PoolManager::GetPoolItem<LeafEmitter>("FallingLeafEmitter"))
                leaves->EmitSingle({2, parent->Position() + leafOffset, ParticleEffectOverrides::Radius0p75});
        }
        void PlayHurtAudio() override {
            Sounds::PlayAt("Squeak1", parent->Position());
            Sounds::PlayAudioWithDistance("VineWaveEnd", parent->Position());
        }
    };

    class EarthZoneDeadState : public ZoneDeadState {
    public:
        using ZoneDeadState::ZoneDeadState;

        void OnEnter() override {
            ZoneDeadState::OnEnter();
            if (const auto leaves = PoolManager::GetPoolItem<LeafEmitter>("FallingLeafEmitter"))
                leaves->EmitSingle({10, parent->Position() + leafOffset, ParticleEffectOverrides::RadiusOne});
            if (const auto splinters = PoolManager::GetPoolItem<WoodBreakEffect>()) {
                const Vec2 body = parent->HurtBoxPosition();
                // The 21 splinters are spread over three heights, most of them at the hurt box.
                splinters->EmitSingle({3, body + Vec2(0, 1)});
                splinters->EmitSingle({14, body});
                splinters->EmitSingle({4, parent->Position()});
            }
        }
    };

    void InitFSM() override {
        ZoneEnemy::InitFSM();
        AddState<EarthZoneAttackState>("Attack");
        AddState<EnemyFallState>("Fall");
        AddState<EarthZoneHurtState>("Hurt");
        AddState<EarthZoneDeadState>("Dead");
    }
};

REGISTER_ENEMY(EarthZoneEnemy);
