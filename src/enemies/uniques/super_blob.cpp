/*
 * Runs an elite slime as a small state machine laid over the ordinary blob's states. Its attack
 * leaps, lands, and then either re-enters the same state for another leap or settles and waits, on
 * a combo counter that outlives each entry. Its death flings out blobs under one shared container
 * and holds back the normal ending until that container is empty. Start creates the container and
 * puts on the slowing of the animation, which the states take off and put back.
 */
#include "core/animation/anim_speed_handler.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "enemies/uniques/blob_states.h"
#include "enemies/uniques/blobs.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "game/camera/camera_shake.h"
#include "game/game_screens.h"
#include "game/sound/sounds.h"
#include "ui/hud/stage_title.h"
#include "ui/hud/world_bars.h"

class Entity;

// The elite blob: a ponderous slime that leaps up to three times in a row and bursts into fifteen blobs when it dies.
// It is beaten only once all of them, and all that they split into, are gone too.
class SuperBlob : public Blob {
public:
    class SuperBlobAttackState;
    class SuperBlobDeadState;

    static constexpr float tutorialHealth = 125;

    void Start() override;

    Ref<SceneObject> childBlobContainer;
    Ref<HealthBar> healthBar;
    // It lumbers, except in the air.
    NumVarStatMod animSpeedMod{"SuperBlob", -0.25f, 10, VarStatModType::Multiplicative};

private:
    void InitFSM() override;
    void InitAudio() override;
    void ShowHealthBar();
};

REGISTER_ENEMY(SuperBlob);

class SuperBlob::SuperBlobAttackState : public State<SuperBlob, BlobAttackState> {
public:
    using State::State;

    void SetVars() {
        BlobAttackState::SetVars();
        randomAttackDelay = false;
        attackDelay = 2.5f;
        collisionWaitTime = 2;
        parent->attack->entityCollisionEventHandlers.Add(this, &SuperBlobAttackState::OnTargetHit);
    }
    void OnEnter() override {
        BlobAttackState::OnEnter();
        // Read afresh on each entry, because Leap changes the layer in the air. Settle starts a
        // follow-up leap without restoring it, so it is OnExit that keeps the airborne layer from
        // being saved here as the original.
        originalFloorContactLayer = parent->floorContact->GetLayer();
        if (attackComboCount > 0) PlayDirectional(parent->anim, "Attack", followUpStartTime);
    }
    void Update() override {
        if (std::exchange(hop->firstFrame, false)) return;
        PlayAttackAudio();
        if (!run->landed) return Leap();
        if (!hop->idleAnimPlayed) return Settle();
        if (attackDelayTimer.Done() && collisionTimer.Done()) {
            // Reset here and not in OnEnter, which needs the count to tell a follow-up leap from a
            // first one.
            attackComboCount = 0;
            parent->HandleExitTransitions();
        }
    }
    void OnExit() override {
        BlobAttackState::OnExit();
        RestoreFloorContact();
    }

private:
    static constexpr int maxAttackComboCount = 3;
    static constexpr float followUpStartTime = 0.3f, attackEnableDelay = 0.125f;

    // Called on each update until the landing. Inside the jump window nothing changes until Jump
    // returns true; then the slowing comes off and the feet change layer. The first update past
    // the window is the landing.
    void Leap() {
        if (GetAnimTime(parent->anim) <= beginJumpAnimTime) return;
        if (InJumpWindow()) {
            if (!Jump()) return;
            parent->animSpeedHandler->Modify(parent->animSpeedMod, false);
            parent->floorContact->SetLayer("IgnoreEnemyAllyFloorContact");
            return;
        }
        Land();
    }
    // The landing is the blow: the hit box is on for a moment.
    void Land() {
        run->landed = true;
        parent->animSpeedHandler->Modify(parent->animSpeedMod, true);
        parent->movement->EndMovement();
        PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(200, 1, -1, -1, parent->Position());
        ShakeCamera(1);
        Sounds::PlayAt("Rumble", parent->Position());
        SetStriking(true);
        attackEnableTimer.Begin(attackEnableDelay);
        // Counted after the hit box is on. If a hit were reported at once, the count would go to 3
        // and then to 4 here, and Settle's less-than test would still end the combo.
        ++attackComboCount;
    }
    // With no hit, landings 1 and 2 leave the count below 3 and the state re-enters itself;
    // landing 3 goes on to the idle pose and the recovery delay. The 0.125 second timer comes
    // first, so that a hit can still end the combo early.
    void Settle() {
        if (attackEnableTimer.Running()) return;
        if (attackComboCount < maxAttackComboCount) {
            parent->UpdateTargetInfo();
            fsm->ChangeState(name, true);
            return;
        }
        hop->idleAnimPlayed = true;
        PlayDirectional(parent->anim, "IdleDown");
        SetStriking(false);
        RestoreFloorContact();
        attackDelayTimer.Begin(AttackDelay());
    }
    void RestoreFloorContact() const { parent->floorContact->SetLayer(originalFloorContactLayer); }
    // Whatever it strikes ends the combo with this leap.
    void OnTargetHit(Entity*) { attackComboCount = maxAttackComboCount; }

    Layer originalFloorContactLayer;
    StateTimer attackEnableTimer{*this};
    // Stands outside Run because it must survive the re-entries of a combo, while landed must not.
    int attackComboCount = 0;
    // What each run of it begins without.
    struct Run {
        bool landed = false;
    };
    Fresh<Run> run{*this};
};

class SuperBlob::SuperBlobDeadState : public State<SuperBlob, BlobDeadState> {
public:
    using State::State;

    void SetVars() {
        blobSpawnCount = 15;
        divideMini = false;
    }
    void OnEnter() override {
        deathTimer.Begin(deathDelay);
        parent->floorContact->SetActive(false);
        parent->animSpeedHandler->Modify(parent->animSpeedMod, false);
        // The elite's own splitting and loot are switched off, since the loop below makes its
        // blobs; those are then set to divide in their turn.
        parent->dropLoot = parent->divide = parent->childrenDropLoot = false;
        Burst();
        for (int i = 0; i < blobSpawnCount; ++i) {
            const Vec2 throwVector =
                Geometry::GetCirclePositionVector(blobSpawnCount, i) * parent->Draws().Range(2.0f, 5.0f);
            const Ref<Blob> blob = SpawnBlob(parent->Position(), true, throwVector);
            // AllBlobsGone counts the children of this container, so a blob put elsewhere would
            // not hold back the victory.
            blob->Object().SetParent(parent->childBlobContainer.Get());
            blob->divide = blob->summoned = true;
            blob->parentSummoner = parent->Object();
        }
    }
    void Update() override {
        // The update that first finds the blobs gone sets the latch and runs Triumph. Later
        // updates skip both the count and Triumph, and just let the base state carry the death
        // through.
        if (!run->blobsDead && !AllBlobsGone()) return;
        if (!std::exchange(run->blobsDead, true)) Triumph();
        BlobDeadState::Update();
    }

private:
    static constexpr float deathDelay = 1;

    bool AllBlobsGone() const {
        // A container that no longer exists counts as empty, so losing it cannot hold up the death
        // for good.
        return deathTimer.Done() && (!parent->childBlobContainer || parent->childBlobContainer->ChildCount() == 0);
    }
    void Triumph() const {
        if (parent->childBlobContainer) parent->childBlobContainer->Destroy();
        if (GameScreens::stageTitleUI) GameScreens::stageTitleUI->AnnounceVictory();
        Sounds::PlayAudio("StageVictory");
    }

    StateTimer deathTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool blobsDead = false;
    };
    Fresh<Run> run{*this};
};

void SuperBlob::InitAudio() {
    Blob::InitAudio();
    minPitch = 0.5f;
    maxPitch = 0.6f;
}

void SuperBlob::InitFSM() {
    AddState<SuperBlobAttackState>("Attack");
    AddState<SuperBlobDeadState>("Dead");
    AddState<BlobIdleState>("Idle");
    AddState<EnemyFallState>("Fall");
}

void SuperBlob::Start() {
    Blob::Start();
    animSpeedHandler->Modify(animSpeedMod, true);
    // Placed beside the elite under the same parent, not beneath it, so the blobs do not hang on
    // the elite's own object.
    childBlobContainer = SceneObject::Create("SuperBlobChildren", Object().Parent().Get());
    chestLootTableID = "TreasureChestMiniBoss";
    attackSkillID = "SuperBlobAttack";
    if (Scenes::IsLoaded("Tutorial"))
        health->healthStat.AddMod({"Tutorial", tutorialHealth, 10, VarStatModType::Override, true});
    ShowHealthBar();
    Material& material = spriteRenderer->GetMaterial();
    // Recolours only where the material has a palette beyond those of the elements. With 4
    // elements, a count of 5 fails (5 < 5) and one of 6 passes. The property is checked first, so
    // that paletteCount is not read without it.
    if (material.HasProperty("_PaletteCount") && EnemyElementCount() + 1 < Math::ToInt(material.paletteCount)) {
        paletteIndex = elitePaletteIndex;
        material.paletteIndex = static_cast<float>(elitePaletteIndex);
    }
}

// A bar centred under it: the share from 0.4 to 0.6 across, and from 0.46 to 0.48 up.
void SuperBlob::ShowHealthBar() {
    healthBar = Instantiate<HealthBar>(HealthBar::Template(), {.position = Position()});
    healthBar->parentTrans = Object();
    healthBar->parentHealth = health;
    healthBar->SetBarDimensions(0.4f, 0.6f, 0.46f, 0.48f);
}
