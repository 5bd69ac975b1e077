/*
 * Runs a mini boss who fights beside clones, as named states. Stealth is chosen by its own rules
 * and may lead into the heal; a first blow may lead to the jump, which summons the lunging clones
 * and passes on to the shurikens. SummonClone holds the clones in one list shared by the stealth
 * and the jump, and a stagger or death sends them to their deaths. IsStealthed() changes what
 * AllowHurtState and SetOutlineColor do, so the order of ending the stealth and calling them
 * matters. On a guest's copy the clone count and late throws follow the host.
 */
#include "attacks/projectiles/plain/shuriken.h"
#include "bosses/mini_boss.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/archetypes/rogue.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/scene_object.h"
#include "fx/status/auras.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"

struct SkillRules;

NET_SENDS(NetEnemyController, SetHostsChoice, (int choice));

// The rogues' mistress. She stabs, vanishes among clones of herself around her post, answers the first blow of a
// stagger by slipping beside her foe with two lunging clones and three shurikens, and heals behind a shield.
class SuperRogue : public MiniBoss {
public:
    class SuperRogueAttackState;
    class SuperRogueStealthState;
    class SuperRogueTeleportState;
    class SuperRogueShurikenState;
    class SuperRogueHurtState;
    class SuperRogueDeadState;

    void Awake() override {
        bossDisplayName = TextManager::GetUIText("enemyName-minibossRogue");
        MiniBoss::Awake();
    }
    void InitComponents() override {
        MiniBoss::InitComponents();
        attack = Find<Attack>("EnemyAttackBox");
    }

    bool IsStealthed() const;
    // While she is hidden every blow may stagger her, and her armour neither breaks nor shows.
    void AllowHurtState(bool status, bool skipBreakEffect = false, bool skipOutline = false) override {
        // The caller's status is dropped here, so even a request to close the stagger leaves it
        // open while she is hidden.
        if (IsStealthed()) return MiniBoss::AllowHurtState(true, true, true);
        MiniBoss::AllowHurtState(status, skipBreakEffect, skipOutline);
    }
    // Overriding this overload hides the one that takes colours, which the using-declaration
    // brings back.
    void SetOutlineColor(bool status) override;
    using MiniBoss::SetOutlineColor;

    // A clone at the spot, in that state if one is named: a new one, or the oldest moved when there are enough.
    Ref<Enemy> SummonClone(Vec2 position, std::string_view stateName = {});
    void DestroyClones();
    // Four for a stealth where her heal is ready, else three. What her heal waits on runs apart on the two devices,
    // so her copy takes the host's count, and the clones of the two pair up.
    int ChooseCloneCount();
    bool FollowHostsChoice(int choice) override;

    Ref<SuperRogueStealthState> stealthState;
    Ref<SuperRogueAttackState> attackState;
    Ref<SuperRogueTeleportState> teleportState;
    Ref<MiniBossRegenState> regenState;
    NumVarStatMod cloneHealthMod{"RogueClone", 5, 10, VarStatModType::Override, true};
    std::vector<Ref<Enemy>> cloneList;  // Oldest first.
    // Counts clones alone. Each stealth sets it to 3 or 4 though it summons one fewer, so if none
    // has died a later jump can add one lunging clone before it has to move the oldest.
    int maxCloneCount = 2;
    int hostsCloneCount = 3;  // The host's count for the stealth to come, on a guest's copy.

protected:
    void InitAudio() override {
        Enemy::InitAudio();
        attackAudioID = "RogueAttack";
        attackAnimAudioPlayTime = 0.5f;
        minPitch = 0.85f;
        maxPitch = 0.95f;
    }
    void InitFSM() override;
};

REGISTER_ENEMY(SuperRogue);

class SuperRogue::SuperRogueAttackState : public State<SuperRogue, Enemy::AttackStateRotational> {
public:
    using State::State;

    void OnEnter() override {
        AttackStateRotational::OnEnter();
        opening.Begin();
    }
    void Update() override {
        AttackStateRotational::Update();
        // At 0.8 of the swing a blow may stagger her. After a strike out of stealth the armour's
        // break effect is skipped.
        if (opening.Reached(parent->anim, 0.8f)) parent->AllowHurtState(true, stealthAttack);
    }
    void ExitTransition() override {
        if (!AnimPlayed(parent->anim, 2)) return;
        // The next state is read before the base makes the change: on the way into a stealth the
        // armour's outline is not shown.
        parent->AllowHurtState(false, false, Contains(fsm->NextStateName(), "Stealth"));
        AttackStateRotational::ExitTransition();
    }
    void OnExit() override {
        // Cleared on leaving by whatever way, a blow included, so the mark covers one attack.
        stealthAttack = false;
        AttackStateRotational::OnExit();
    }

    SwingOpening opening;
    bool stealthAttack = false;
};

// She fades, and she and two or three clones stand apart on a ring about her post.
class SuperRogue::SuperRogueStealthState : public State<SuperRogue, Rogue::RogueStealthState> {
public:
    using State::State;

    // Places are taken three apart on a ring of 9 or 12, which spreads three figures by 120
    // degrees or four by 90. The drawn start turns the whole pattern: on the ring of 9 a start of
    // 2 gives places 2, 5 and 8, that is 80, 200 and 320 degrees.
    void OnFade() override {
        ClearRememberedOutline();
        // The count takes her in: 3 means herself and two clones.
        cloneCount = parent->maxCloneCount = parent->ChooseCloneCount();
        const bool regenReady = cloneCount == 4;
        const int ring = regenReady ? 12 : 9;
        const int first = parent->Draws().Range(0, ring);
        Enemy::PlayTeleportSmokeEffect(parent->Position());
        for (int k = 0; k < cloneCount * 3; k += 3) {
            const float angle = 2 * Math::Pi * static_cast<float>(first + k) / static_cast<float>(ring);
            const Vec2 origin = parent->myOrigin;
            // A wall or obstacle within 10 of her post cuts the distance short, so the spot stays
            // on her side of it.
            spawnPosition = SpaceQueries::GetLinecastVector(
                origin, origin + Vec2(std::cos(angle), std::sin(angle)) * 10, ChaosCollisions::layerAllWallAndObst);
            if (k == 0) {
                parent->SetPosition(spawnPosition);
                Enemy::PlayTeleportSmokeEffect(spawnPosition);
            } else {
                parent->SummonClone(spawnPosition, "Stealth");
            }
        }
    }

    void ExitTransition() override {
        // The heal is not registered by itself, so this is its way in. Readiness is asked afresh:
        // a heal that comes ready during a stealth of three still follows it.
        if (parent->regenState && parent->regenState->IsReady()) return fsm->ChangeState(parent->regenState->name);
        StealthState::ExitTransition();
    }

    void ToggleStealth(bool status, bool ignoreFlash = false) override {
        StealthState::ToggleStealth(status, ignoreFlash);
        const std::string& state = fsm->CurrentStateName();
        // While she is hidden AllowHurtState passes on true for everything, so the name tests
        // count once she is seen again: coming out to attack or reeling she shows no break, and
        // reeling or dying no outline.
        parent->AllowHurtState(true, Contains(state, "Attack") || Contains(state, "Hurt"),
                               status || Contains(state, "Hurt") || Contains(state, "Dead"));
        if (status) {
            if (parent->auraEmitter) {
                parent->auraEmitter->Stop();
                parent->auraEmitter->Clear();
            }
            return;
        }
        parent->StartAura();
        // Coming out because an attack has begun, she marks that attack, which reads the mark at
        // its opening.
        if (parent->attackState && fsm->currentState == parent->attackState.Get())
            parent->attackState->stealthAttack = true;
    }

    int cloneCount = 3;
    Vec2 spawnPosition;

private:
    // Leaving the stealth then clears the outline rather than bringing back the armour's.
    void ClearRememberedOutline();
};

// Away from the blow: beside her foe, with two clones lunging in from either side, then the shurikens.
class SuperRogue::SuperRogueTeleportState : public State<SuperRogue, Enemy::RandomTeleportState> {
public:
    SuperRogueTeleportState(std::string stateName, FSM* parentFSM, SuperRogue* owner, const SkillRules& rules)
        : State(std::move(stateName), parentFSM, owner, rules) {
        spawnInitialPortal = false;
        exitTime = 0.25f;
    }

    void OnEnter() override {
        Enemy::PlayTeleportSmokeEffect(parent->Position());
        parent->UpdateTargetInfo();
        RandomTeleportState::OnEnter();
        PlayDirSimple(parent->anim, "Charging");
        // The foe's place is fixed now; the clones' spots are worked out from it later, even if
        // the foe has moved on.
        targetPosition = parent->closestTargetInfo().position;
        parent->AllowHurtState(false, true, true);
    }
    void ExitTransition() override {
        SummonLungeClones();
        fsm->ChangeState("SuperRogueShuriken");
    }
    // A guest's copy, a moment behind, may hear of the shurikens before its own time runs out, and the host's clones
    // would have none here to follow.
    void OnExit() override {
        RandomTeleportState::OnExit();
        if (fsm->isNetEnemy && fsm->NextStateName() == "SuperRogueShuriken") SummonLungeClones();
    }

    Vec2 initVector, perpendVector;

private:
    void SummonLungeClones() {
        // Both the normal exit and OnExit can come here in one run; the second call finds the flag
        // set.
        if (std::exchange(run->clonesSummoned, true)) return;
        initVector = (targetPosition - parent->Position()).Normalized();
        perpendVector = Geometry::GetPerpendicular(initVector);
        for (const float side : {1.0f, -1.0f}) {
            // With her at (5, 0) and the foe at (10, 0) the line between them is (1, 0), so the
            // clones land at (10, 6.5) and (10, -6.5), or nearer the foe where a wall is in the
            // way.
            const Vec2 spot = SpaceQueries::GetLinecastVector(
                targetPosition, targetPosition + perpendVector * side * 6.5f, ChaosCollisions::layerAllWallAndObst);
            parent->SummonClone(spot, "Lunge");
        }
    }

    // What each run of it begins without.
    struct Run {
        bool clonesSummoned = false;
    };
    Fresh<Run> run{*this};
};

// Three shurikens: straight at the foe and forty-five degrees to each side, each seeking her.
class SuperRogue::SuperRogueShurikenState : public State<SuperRogue, Enemy::SkillState> {
public:
    SuperRogueShurikenState(std::string stateName, FSM* parentFSM, SuperRogue* owner, const SkillRules& rules)
        : State(std::move(stateName), parentFSM, owner, rules) {
        usePowerUpEffect = false;
        disablePowerUpEffect = true;
        exitTime = 1;
        castingAnimName = "Backhand";
    }

    void OnEnter() override {
        SkillState::OnEnter();
        BeginWindup(1.25f * StdWindupTime());
        Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
    }
    void WindupUpdate() override { PlayCastingAnim(); }
    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        parent->AllowHurtState(true);
        PlayCastingAnim(0.5f);
        ThrowAll();
    }
    void ExitTransition() override {
        SkillState::ExitTransition();
        parent->AllowHurtState(false);
    }
    // Open to a blow once they are thrown, the host's rogue is often struck before its guest's copy, a moment behind,
    // has thrown: the copy throws as it leaves.
    void OnExit() override {
        // Nothing is owed alone or on the host, so this throw is for a copy that is behind the
        // host's count.
        if (VolleysOwed() > 0) ThrowAll();
        SkillState::OnExit();
    }

    Vec2 perpendVector;

private:
    void ThrowAll() {
        perpendVector = Geometry::GetPerpendicular(targetVector);
        ThrowShuriken(targetVector);
        // The aim and its perpendicular are of one length, so their sum lies halfway between: an
        // aim of (1, 0) gives about (0.71, 0.71) and (0.71, -0.71).
        ThrowShuriken((targetVector + perpendVector).Normalized());
        ThrowShuriken((targetVector - perpendVector).Normalized());
        // The three make one volley, booked so that OnExit does not throw them again.
        CountVolley();
    }
    void ThrowShuriken(Vec2 direction) {
        const Ref<Shuriken> star =
            MakeOwnShot(Shuriken::Template(), parent->HurtBoxPosition(), direction).As<Shuriken>();
        star->Aim(direction);
        if (parent->HasLiveTarget()) star->targetTrans = parent->closestTargetInfo().hurtBoxTransform;
    }
};

// A first blow: she slips away when she can; otherwise she is staggered, and her clones go.
class SuperRogue::SuperRogueHurtState : public State<SuperRogue, MiniBoss::MiniBossHurtState> {
public:
    using State::State;

    void OnEnter() override {
        // A blow that lands during a stagger enters this state from itself, and gives her no
        // chance to slip away.
        firstHit = fsm->PreviousStateName() != name;
        if (firstHit) {
            // Ended before the dodge: while she counts as stealthed, the call that closes the
            // stagger below would open it instead.
            if (parent->stealthState && parent->stealthState->isStealthed) parent->stealthState->EndStealth();
            const Ref<SuperRogueTeleportState> teleport = parent->teleportState;
            const TargetInfo& target = parent->closestTargetInfo();
            // The jump is not registered by itself either, so its range is checked by hand: a foe
            // closer than its minimum radius gets the stagger.
            if (teleport && teleport->IsReady() && target && target.distance >= teleport->minActivationRadius) {
                run->dodged = true;
                fsm->ChangeState(teleport->name);
                parent->AllowHurtState(false, true);
                return;
            }
        }
        MiniBossHurtState::OnEnter();
    }
    void HandleDurationIncrease(bool first) override {
        MiniBossHurtState::HandleDurationIncrease(first);
        if (first) parent->DestroyClones();
    }

private:
    bool firstHit = false;
    // What each run of it begins without.
    struct Run {
        bool dodged = false;
    };
    Fresh<Run> run{*this};
};

class SuperRogue::SuperRogueDeadState : public State<SuperRogue, MiniBoss::MiniBossDeadState> {
public:
    using State::State;

    void OnEnter() override {
        if (isDead) return;
        MiniBossDeadState::OnEnter();
        parent->DestroyClones();
    }
};

bool SuperRogue::IsStealthed() const { return stealthState && stealthState->isStealthed; }

void SuperRogue::SetOutlineColor(bool status) {
    if (!IsStealthed()) return MiniBoss::SetOutlineColor(status);
    if (spriteRenderer) Enemy::SetOutlineColor(stealthState->stealthColor, Color::Clear);
}

void SuperRogue::SuperRogueStealthState::ClearRememberedOutline() { SetRememberedOutline(Color::Clear); }

Ref<Enemy> SuperRogue::SummonClone(Vec2 position, std::string_view stateName) {
    // Clones that are gone must leave first: they would fill the count, and the front one could be
    // null where it is used below.
    RemoveNullValues(cloneList);
    Ref<Enemy> clone;
    if (std::ssize(cloneList) < maxCloneCount) {
        clone = Spawn("Rogue", position,
                      {.parent = Object().Parent().Get(),
                       .dropLoot = false,
                       .alerted = true,
                       .survivalMode = true,
                       .overrideCountDeath = true});
        if (!clone) return nullptr;
        clone->health->healthStat.AddMod(cloneHealthMod);
        // On a guest, WatchProxy removes a summoned copy that no proxy has bound within the grace
        // time.
        clone->summoned = true;
        clone->SetClosestTargetInfo(closestTargetInfo());
        cloneList.push_back(clone);
    } else {
        // The one moved goes to the back of the list, so the second call of a jump takes a
        // different clone.
        clone = cloneList.front();
        cloneList.erase(cloneList.begin());
        cloneList.push_back(clone);
        PlayTeleportSmokeEffect(clone->Position());
        clone->SetPosition(position);
    }
    SpawnEnemyPortal(position);
    if (stateName.empty()) return clone;
    if (stateName == "Lunge") {
        // A lunging clone has to be seen, so a hidden one is brought out before the change is
        // queued.
        if (const Ref<Rogue> rogue = clone->Get<Rogue>(); rogue && rogue->IsStealthed())
            rogue->stealthState->EndStealth();
    }
    clone->fsm->QueueChangeState(stateName);
    return clone;
}

int SuperRogue::ChooseCloneCount() {
    // Until the host's first word comes this is the starting 3.
    if (fsm->FollowsHost()) return hostsCloneCount;
    const int count = regenState && regenState->IsReady() ? 4 : 3;
    if (netController && BattleServerManager::IsHost()) Net::SetHostsChoice(netController, count);
    return count;
}

bool SuperRogue::FollowHostsChoice(int choice) {
    // The ring knows two layouts; another number is refused and the last good count kept.
    if (choice != 3 && choice != 4) return false;
    hostsCloneCount = choice;
    return true;
}

void SuperRogue::DestroyClones() {
    for (const Ref<Enemy>& clone : cloneList) {
        if (!clone) continue;
        if (const Ref<Rogue> rogue = clone->Get<Rogue>(); rogue && rogue->stealthState) {
            // The remembered flash is put to nothing before EndStealth, which could otherwise
            // bring it back on a dying clone.
            rogue->stealthState->SetRememberedFlash(Color::White, 0);
            rogue->stealthState->ignoreFlashAlteringStates = true;
            rogue->stealthState->EndStealth();
        }
        clone->fsm->QueueChangeState("Dead");
    }
}

void SuperRogue::InitFSM() {
    attackSkillID = "SuperRogueAttack";
    AddState<IdleState>("Idle");
    AddState<GoBackState>("GoBack");
    AddState<ChaseState>("Chase");
    attackState = AddState<SuperRogueAttackState>("Attack");
    stealthState = AddSkill<SuperRogueStealthState>(
        "Stealth", {.difficulty = 0, .priority = 5, .maxRadius = alertRadius, .cooldown = 10});
    // Three skills have autoRegister off and are entered by name: the jump from the hurt state,
    // the shurikens from the jump, the heal from the stealth.
    teleportState = AddSkill<SuperRogueTeleportState>("Teleport", {.difficulty = 1,
                                                                   .priority = 9,
                                                                   .minRadius = 4,
                                                                   .maxRadius = alertRadius,
                                                                   .cooldown = 12,
                                                                   .autoRegister = false});
    AddSkill<SuperRogueShurikenState>(
        "SuperRogueShuriken",
        {.difficulty = 1, .priority = 7, .maxRadius = alertRadius, .cooldown = 0, .autoRegister = false});
    regenState = AddSkill<MiniBossRegenState>(
        "Regen", {.difficulty = 2, .priority = 3, .maxRadius = 30, .cooldown = 20, .autoRegister = false});
    regenState->castingAnimName = "Crouch";
    const EliteFrame frame{.summonKey = "", .summonAnim = "", .laserSummonAnim = "Crouch", .readyAnim = "Ready"};
    AddSummonStates(frame);
    AddClosingStates(frame);
    // ToggleStealth looks for Attack, Hurt and Dead in the current state's name, so these names
    // carry meaning.
    AddState<SuperRogueHurtState>("Hurt");
    AddState<SuperRogueDeadState>("Dead");
    fsm->ChangeState(fsm->defaultStateName);
}
