/*
 * Runs an enemy that chimes while it moves about and attacks with a ring of spikes. Each state
 * extends its zone counterpart and calls the base first on entry. The attack is the involved one:
 * ExecuteAttack makes the ring on its first call, waits out a delay over the next ones and only
 * then passes to the base. A ledger and a count of volleys keep a copy that follows a host in step
 * with it, and a whole ring counts as one volley.
 */
#include "areaeffects/ice/frost_strikes.h"
#include "attacks/hazards.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "enemies/archetypes/zone_enemy.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"
#include "level/pathfinding/pathfinder.h"

// A chiming knot of ice that drifts from spot to spot and drives spikes of ice out of the floor all round it.
class FrostZoneEnemy : public ZoneEnemy {
public:
    void Awake() override {
        // Set before the base wakes, so that its Awake already finds the flag raised.
        disablePreventFallCollider = true;
        ZoneEnemy::Awake();
    }
    void Start() override {
        ZoneEnemy::Start();
        // Comes after the base Start, so that these values stand over any it sets. The map is
        // pointed to and not copied: it belongs to Pathfinder, and changes to it are seen here.
        traversableNodeMap = &Pathfinder::connectedNodeMap;
        lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
    }

private:
    class FrostZoneRepositionState : public ZoneRepositionState {
    public:
        using ZoneRepositionState::ZoneRepositionState;

        void OnEnter() override {
            ZoneRepositionState::OnEnter();
            // The first chime waits 0.3 to 0.7 as well, so entering the state makes no sound at
            // once.
            chime.Begin(Random::Looks().Range(0.3f, 0.7f));
        }
        void Update() override {
            if (chime.Running()) return;
            chime.Begin(Random::Looks().Range(0.3f, 0.7f));
            Sounds::PlayAt("IceChime", parent->Position());
        }

    private:
        StateTimer chime{*this};
    };

    // Spikes at every other slot of a ring, which stab out together after a moment.
    class FrostZoneAttackState : public ZoneAttackState {
    public:
        FrostZoneAttackState(std::string stateName, FSM* parentFSM, ZoneEnemy* owner)
            : ZoneAttackState(std::move(stateName), parentFSM, owner) {
            // Update plays the charge animation all through the wind-up, which a frozen animation
            // would work against.
            freezeAnimOnWindup = false;
        }

        void OnEnter() override {
            ZoneAttackState::OnEnter();
            // The ledger starts over on each entry and learns whether this copy follows a host, so
            // nothing from an earlier attack can be taken back.
            made.Restart(fsm->FollowsHost());
            parent->anim->Play("Charge", 0);
        }
        void Update() override {
            ZoneAttackState::Update();
            if (windupTimer.Running()) parent->anim->Play("Charge", 0);
        }
        void ExecuteAttack() override {
            // Relies on being called repeatedly. The first call makes the ring and starts the
            // delay, later ones return until 0.5 has passed, and fsCreated keeps them from making
            // a second ring.
            if (!run->fsCreated) {
                delayTimer.Begin(0.5f);
                CreateStabs();
            }
            if (delayTimer.Running()) return;
            PlayDirectional(parent->anim, "Attack");
            ZoneAttackState::ExecuteAttack();
        }
        // A guest's copy that leaves before its stabs came makes those of the host's enemy; ahead, it takes back what
        // the host's never made.
        void OnExit() override {
            if (!run->fsCreated && parent->VolleysOwed(0) > 0) CreateStabs();
            // However many spikes it has, a ring is one volley, so this is 1 or 0.
            const int loosed = run->fsCreated ? 1 : 0;
            if (parent->VolleysOwed(loosed) < 0) made.TakeBack(1, parent);
            if (!fsm->FollowsHost()) parent->volleysOnLeaving = loosed;
            for (const Ref<FrostStab>& stab : fsList) {
                if (stab) stab->Object().Destroy();
            }
            fsList.clear();
        }

    private:
        void CreateStabs() {
            run->fsCreated = true;
            // Always even, so every other slot spaces the spikes evenly. The cast drops the
            // fraction: difficulty 0 gives 8 slots and 4 spikes, 0.4 gives 4.8, cut to 4, so again
            // 8 slots, 0.5 gives 10, and only 1 or more gives 12.
            fsCount = 2 * static_cast<int>(Math::Lerp(4.0f, 6.0f, Math::Clamp01(parent->DifficultyValue())));
            SceneObject* origin = parent->atkTrans ? parent->atkTrans.Get() : &parent->Object();
            // The draw picks even or odd slots: of 8, either 0, 2, 4, 6 or 1, 3, 5, 7, which turns
            // the ring by one slot. It comes from the enemy's own draws and not from
            // Random::Looks, which serves the chime.
            for (int slot = parent->Draws().Value() < 0.5f ? 0 : 1; slot < fsCount; slot += 2) {
                const Vec2 direction = Geometry::GetCirclePositionVector(fsCount, slot);
                currentFrostStab = MakeHazard<FrostStab>(FrostStab::Template(), origin, origin->Position(),
                                                         Geometry::GetRotationQuaternion(direction), &made);
                // A spike that could not be made leaves a gap, and the rest of the ring still
                // comes.
                if (!currentFrostStab) continue;
                currentFrostStab->attack->SetAttackInfo(parent->skillCategory, "FrostZoneAttack", 1);
                // Pushes outward along the spike's own direction.
                currentFrostStab->attack->knockbackOverwriteVector = direction;
                // Longer than the 0.5 that ExecuteAttack waits after making the ring.
                currentFrostStab->attackDelay = 0.75f;
                fsList.push_back(currentFrostStab);
                EmitEffect("IcicleBreakEffect", {2, currentFrostStab->Position()});
            }
            // Closes the volley after the loop, so that TakeBack(1) covers the whole ring and not
            // a single spike.
            made.EndVolley();
            Sounds::PlayAudioWithDistance("BlobCharge", parent->Position());
            Sounds::PlayAt("IceForm2", parent->Position());
        }

        std::vector<Ref<FrostStab>> fsList;
        // CreateStabs works this out anew before using it, so the 4 is only a starting value.
        int fsCount = 4;
        Ref<FrostStab> currentFrostStab;
        StateTimer delayTimer{*this};
        HazardLedger made;  // On a copy, to take back.
        // What each run of it begins without.
        struct Run {
            bool fsCreated = false;
        };
        Fresh<Run> run{*this};
    };

    class FrostZoneHurtState : public ZoneHurtState {
    public:
        using ZoneHurtState::ZoneHurtState;

        void OnEnter() override {
            ZoneHurtState::OnEnter();
            EmitEffect("IcicleBreakEffect", {4, parent->HurtBoxPosition()});
        }
        // Takes the place of the base's hurt sound, which is not called.
        void PlayHurtAudio() override {
            Sounds::PlayAt("Squeak0", parent->Position());
            Sounds::PlayAt("IceShake", parent->Position());
        }
    };

    class FrostZoneDeadState : public ZoneDeadState {
    public:
        using ZoneDeadState::ZoneDeadState;

        void OnEnter() override {
            ZoneDeadState::OnEnter();
            EmitEffect("IcicleBreakEffect", {6, parent->HurtBoxPosition()});
            EmitEffect("SnowEmitter", {5, parent->HurtBoxPosition() + Vec2::Up, ParticleEffectOverrides::Radius0p5});
        }
    };

    void InitFSM() override {
        // The base sets up first, so these four states are added after whatever it registers.
        ZoneEnemy::InitFSM();
        AddState<FrostZoneRepositionState>("Reposition");
        AddState<FrostZoneAttackState>("Attack");
        AddState<FrostZoneDeadState>("Dead");
        AddState<FrostZoneHurtState>("Hurt");
    }
};

REGISTER_ENEMY(FrostZoneEnemy);
