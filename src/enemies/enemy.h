#pragma once

#include <unordered_set>

#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "enemies/enemy_kind.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skill_rules.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"

class BoolVarStatMod;
class CooldownManager;
class Fields;
class NetEnemyController;
class NodeMap;
class SceneObject;
class SpriteRenderer;
class Template;

// The base of every hostile actor, from a rat to a boss; docs/adding-an-enemy.md shows how to write one. It finds and
// approaches targets, and after every action chooses the next in HandleExitTransitions. A kind registers its states:
//
//     void Brute::InitFSM() {
//         attackSkillID = "BrutePunch";
//         AddStandardStates();
//         AddState<AttackState>("Attack");
//         AddSkill<RushState>("Rush", {.difficulty = 1, .priority = 5, .minRadius = 4, .maxRadius = 12, .cooldown =
//         6});
//     }
class Enemy : public Entity {
public:
    // states/travel_states.h
    class IdleState;
    class IdleRoamState;
    class GoBackState;
    class ChaseState;
    class RoamState;
    class RepositionState;
    class FleeState;
    class WaitState;
    class SurroundState;
    // states/attack_states.h
    class AttackState;
    class AttackStateRotational;
    // states/reaction_states.h
    class EnemyHurtState;
    class EnemyFrozenState;
    class EnemyDeadState;
    class EnemyFallState;
    // skills/skill_state.h, the base of the rest
    class SkillState;
    // skills/movement_skills.h
    class DashState;
    class DiagonalDashState;
    class RushState;
    class LungeState;
    // skills/utility_skills.h
    class BlizzardState;
    class StealthState;
    class RandomTeleportState;
    class RegenState;
    class SummonState;

    using List = std::vector<Ref<Enemy>>;

    static constexpr std::string_view globalEnemySkillCategory = "EnemyScaled";
    static constexpr Color defaultCastColor{0, 1, 1, 0.9f};
    // The outline of a skill that hits do not interrupt.
    static constexpr Color armorCastColor{1, 0.92f, 0.016f, 0.75f};
    static constexpr Color armorCastColor2 = Color::FromBytes(255, 242, 92, 58);
    static constexpr int elitePaletteIndex = 3;

    void Bind(Fields& f) override;
    // Calls InitAudio and InitFSM, and enters the default state unless InitFSM has entered one.
    void Awake() override;
    // Takes "EnemySprite" for its figure. A kind whose clips draw it on another sprite takes that one in its own, after
    // this has run: the palette row, the outlines and the hit flash all go to the figure.
    void InitComponents() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // -- Kinds and spawning: enemy_spawn.cpp

    // Empty for a kind that is not built yet.
    //
    //     Enemy::Spawn("FlameKnight", spot, {.alerted = true, .spawnCard = true});
    static Ref<Enemy> Spawn(std::string_view key, Vec2 position, const EnemySpawnOptions& options = {});
    static Ref<Enemy> Spawn(EnemyKind kind, Vec2 position, const EnemySpawnOptions& options = {}) {
        return Spawn(kind.Key(), position, options);
    }
    static bool IsBuilt(std::string_view key) { return EnemyKinds::IsRegistered(key); }
    // The templates of the kinds that are built, by key.
    static const OrderedMap<std::string, const Template*>& EnemyTemplateObjects();
    // One of the built element variants of a neutral archetype or, while it has none, that key itself.
    static std::string GetRandomElementalEnemyTemplate(std::string_view neutralKey);
    // Puts the object on the game's list of enemies, and announces it.
    static void AddEnemy(SceneObject* object);

    static constexpr std::string_view neutralEnemyIDs[] = {"Knight", "Archer", "SkeletonMage",
                                                           "Rogue",  "Lancer", "Summoner"};
    // From each of those to its five variants, and back.
    static const OrderedMap<std::string, std::vector<std::string>>& enemyElementalVars();
    static const OrderedMap<std::string, std::string>& baseEnemyName();

    static inline Event<SceneObject*> addEnemyEventHandlers;
    // In the first frame of every enemy.
    static inline Event<Enemy*> enemySpawnEventHandlers;

    // -- Difficulty

    static int CurrentDifficulty();
    // 0 at difficulty 0, and 1 from difficulty 2.
    virtual float DifficultyValue() const { return Math::Clamp01(0.5f * static_cast<float>(CurrentDifficulty())); }
    virtual bool IsLegendary() const { return CurrentDifficulty() > 3; }
    virtual void ApplyGlobalStats();

    // -- Targets: enemy_decisions.cpp

    // As of the latest search; false when that found none. A guest's enemy has the host's target.
    const TargetInfo& closestTargetInfo() const { return target; }
    void SetClosestTargetInfo(const TargetInfo& info);
    void ReceiveNetTarget(const TargetInfo& info) { target = info; }
    // A guest's copy keeps the target that the host chose, and sees where it stands now.
    void RefreshNetTarget();
    // Whether it has a target that still exists.
    bool HasLiveTarget() const { return target.gameObject && target.hurtBoxTransform; }

    float CurrentAlertRadius() const { return alerted ? maxAlertDistance : alertRadius; }
    // Searches `targetGroup`, by default within the current alert radius.
    virtual const TargetInfo& UpdateTargetInfo(float rangeOverride = 0, bool reqLOS = false);
    virtual bool HasTargetInfoLOS() const;
    // Turns to the target, if there is one: in as many directions as its clips have, unless told.
    void FaceCurrentTarget(int validAxisCount = 0);
    // The unit vector from its hurt box to the target's; zero without a target.
    Vec2 AimAtTarget() const;

    void InitNearbyEnemyList();
    // Hands its target to the neighbours that stand idle.
    void AlertNearbyEnemies(bool setAlert = true, bool callExitTransitions = false);

    // -- Choosing what to do

    // Enters the state that suits the moment: going back, chasing, a skill, surrounding, attacking or the default.
    virtual void HandleExitTransitions(bool setAlert = false);
    // Enters the ready skill of the highest priority, if there is one, and says so.
    bool HandleExtraSkills(bool lineOfSight, bool updateTarget = false, bool updateLOS = false);
    // Holds the ready skills back for a moment, so that a group does not open with all of them at once.
    virtual void RandomizeExtraSkillCDs(float min = 0, float max = 1.5f);
    // The default state, if it has none of that name.
    void ChangeStateOrDefault(std::string_view stateName);

    // Forbids, or allows again, the skills of all enemies of exactly that class.
    static void PreventSkills(const std::type_info& enemyClass, const BoolVarStatMod& mod, bool status);
    bool CanUseSkills() const;

    // -- Moving

    bool CanMove() const { return canMove && MovementEnabled(); }
    // In sight, or at the end of a path.
    static bool CanApproachTarget(Vec2 start, Vec2 end, float maxDistance, LayerMask losMask, NodeMap& map);
    // One frame's walk, straight or along a path. True if that ended in another state.
    bool MoveToTargetOrFollowPath(bool chasingTarget, Vec2 start, Vec2 end, float losRange, float moveToRadius,
                                  std::string_view moveAnimName = "Run", bool faceTarget = true);
    // Takes one of the eight places around a target that all enemies share, or trades its own for a nearer one.
    Vec2 GetSurroundPoint();
    void ReleaseSurroundPoint();
    // Off, it passes through all actors.
    void ToggleFloorContact(bool allyCollisionOn);
    // Off, it passes through other enemies.
    void ToggleEnemyFloorContact(bool givenStatus);
    void RandomizeFacingDir();
    virtual void ResetEnemy();
    // On a guest's copy, just before the host's word moves it on to that state: what its state puts right as it runs
    // out, which the copy, a moment behind the host, may not have reached.
    virtual void CatchUpWithHost(std::string_view /*nextState*/) {}
    // False turns it against its own side.
    virtual void SetAffiliation(bool isEnemy);

    // -- Its own hit box

    // Arms `attack` with one of its skills.
    void ArmAttack(std::string_view skillID, int level = 1);
    // Turns the hit box's up axis that way, whichever way the enemy is mirrored.
    void TurnAttackBox(Vec2 direction);

    // -- Looks and sounds

    // Gives the sprite the palette row of the enemy's element, and returns that row.
    int SetPaletteIndex(SpriteRenderer* renderer);
    virtual void InitElement();
    virtual void InitElement(const std::vector<Ref<SpriteRenderer>>& renderers);
    int EnemyElementCount() const { return static_cast<int>(elementToPalette().size()); }
    virtual void SetOutlineColor(Color color, std::optional<Color> secondColor = {});
    // At its place, in its own range of pitch.
    void PlayOwnAudio(std::string_view audioID) const;
    static void SpawnEnemyPortal(Vec2 position);
    static void PlayTeleportSmokeEffect(Vec2 position);

    // -- What its states read in every frame: its target and whom it may target, its ranges, its path's timer and its
    // skills. They lie together at the front of its own fields, on a few lines, as a crowd's enemies are each reached
    // cold in every frame; the rest follows.

private:
    TargetInfo target;

public:
    // Whom it may target, and the list that it is on: the game's allies and enemies, unless set.
    ObjectList* targetGroup = nullptr;
    ObjectList* currentGroup = nullptr;
    NodeMap* traversableNodeMap = nullptr;
    Ref<SkillState> currentPrioritySkill;
    // Through which a guest's copy follows the host's. Without `needsNetProxy` each device has an enemy of its own.
    Ref<NetEnemyController> netController;

    // Set by templates.
    int animFacingDirections = 2;  // Or 4, with clips for Up and Down.
    float alertRadius = 10;        // How far it notices a target,
    float maxAlertDistance = 30;   // and how far once alerted.
    float escapeRadius = 10;       // Beyond it a target escapes an unalerted chase, or being surrounded.
    float attackRadius = 2;
    float surroundRadius = 2;  // From this far off it takes a place around the target, if it does.
    float minNodeDist = 0.25f;
    float requestPathTime = 0;
    int requestPathStopwatchID = 0;
    Vec2 currentSurroundPoint;  // From the target; zero for none.
    bool canMove = true;
    bool onlyTargetPlayers = false;
    bool useExitTransitions = true;
    bool canAlertOthers = true;
    bool surroundTarget = false;  // It takes a place around the target before it attacks.
    bool needsNetProxy = true;

    bool alerted = false;
    bool hasLOS = false;  // At the latest exit transition.
    bool enemySkillUseInProgress = false;
    bool followingPath = false;

    // The skills that it may choose by itself, by id. Of two with one priority, the earlier wins.
    const OrderedMap<std::string, Ref<SkillState>>& AvailableSkills() const { return availableSkills; }
    // Leaves it only the skills that its own code enters.
    void WithdrawSkills();

private:
    // The same skills in the same order side by side, for the choice that a chasing enemy makes in every frame: each
    // entry of the dictionary lies on a line of its own.
    std::vector<Ref<SkillState>> skillChoices;

public:
    // -- Set by templates, besides those above

    float alertNearbyEnemiesRadius = 8;
    bool spawnAlerted = false;
    std::string attackSkillID;

    std::string attackAudioID;
    float attackAnimAudioPlayTime = 0;  // A share of the attack clip.
    float minPitch = 0.95f, maxPitch = 1.05f;

    bool destroyOnDeath = true;
    bool countDeathInStats = true;
    bool dropLoot = true;
    bool dropLootChest = false;  // A chest takes the place of its loot row.
    std::string chestLootTableID;

    // -- What it is

    std::string enemyTypeString;    // The class's name: the key of its loot, of its kill count and of its proxy.
    std::string enemyTemplateName;  // The key that it was spawned by.
    // From Neutral and each element that foes come in to the palette row of their pixels, as the element table says.
    static const OrderedMap<ElementType, int>& elementToPalette();
    int paletteIndex = 0;
    std::vector<std::string> hurtAudioIDs, deadAudioIDs;
    Ref<SceneObject> leftHandTrans, rightHandTrans;
    Layer originalFloorContactLayermask;

    // -- State

    // The enemies that it alerts: those near it when either started, and the minions that it raised, in the order
    // that they were met, each once. Those that have gone leave it as it is walked or grows by a minion.
    List nearbyEnemyList;
    // Puts one on the list unless it is there already.
    void AddNearbyEnemy(const Ref<Enemy>& enemy);
    Shared<List> parentFactoryList;
    Ref<SceneObject> parentSummoner;
    bool summoned = false;

    Shared<CooldownManager> cooldownManager;

    RoutineHandle armorFlashInRoutine;

    // What its states choose at random: the target of a roam, a dash's swerve, a taunt. With two devices each state
    // that an enemy enters draws from a seed of its own, which the host sends to the guest's copy with the state, so
    // that the two choose alike. Alone these are the game's own numbers.
    Rng& Draws();
    // Begins the draws of a state afresh.
    void SeedDraws(uint32_t seed);
    uint32_t DrawSeed() const { return drawSeed; }
    // A state that looses shots, zones or lines counts its volleys. On the host, those of the state that it has just
    // left, which the word of its next state carries to the guest's copy; -1 once that word has gone, or where the
    // state keeps no count.
    int volleysOnLeaving = -1;
    // On a guest's copy, as the host's word moves it on: those of the state that it leaves, as the host counted them;
    // -1 for no count.
    int hostVolleys = -1;
    // How many more the host's enemy loosed than the copy's state, which has loosed so many; below 0, fewer. 0 on the
    // host, and where the host's word gave no count.
    int VolleysOwed(int loosed) const;

    // Those that have a proxy and yet are not on the game's list of enemies, as a rat is not, in the order they came;
    // proxies bind them after those on the list.
    static inline ObjectList unlisted;
    static void LeaveEnemyList(SceneObject& object);
    // How long a guest's copy may yet live without its proxy.
    static constexpr float proxyGraceTime = 3;
    float delayNoConnectTime = proxyGraceTime;

protected:
    // Fills `fsm`, whose default state is "Idle".
    virtual void InitFSM() {}
    virtual void InitAudio();

    // Registers a state, in place of any that has the name.
    template <class S, class... Args>
    S& AddState(std::string_view stateName, Args&&... args) {
        using Owner = std::remove_const_t<decltype(S::parent)>;
        auto state = std::make_unique<S>(std::string(stateName), fsm.get(), static_cast<Owner>(this),
                                         std::forward<Args>(args)...);
        S& added = fsm->HasState(stateName) ? fsm->ReplaceState(std::move(state)) : fsm->AddState(std::move(state));
        if constexpr (requires { added.SetVars(); }) added.SetVars();
        return added;
    }
    // With no rules, only the enemy's own code enters it.
    template <class S, class... Args>
    S& AddSkill(std::string_view skillID, const SkillRules& rules = SkillRules::Scripted(), Args&&... args) {
        return AddState<S>(skillID, rules, std::forward<Args>(args)...);
    }
    // "Hurt", "Frozen", "Dead" and "Fall".
    void AddReactionStates();
    // Those, and "Idle", "GoBack" and "Chase".
    void AddStandardStates();
    // "Dash", with which a melee enemy crosses a pit that lies in its way.
    DashState& AddPitDash(int requiredDifficulty = 1);

private:
    void WatchProxy();
    void SendTarget(const TargetInfo& info) const;
    void BecomeAlerted();
    // True if the choice is made: it has no target, or must get nearer first.
    bool GoBackOrChase();
    bool WalkStraight(bool chasingTarget, Vec2 end, float moveToRadius, std::string_view moveAnimName, bool faceTarget);
    bool WalkPath(bool chasingTarget, Vec2 start, Vec2 end, std::string_view moveAnimName, bool faceTarget);

    // Puts one on the list unless it is there already.
    void AddNearbyEnemyOnce(Enemy& enemy);

    // Offers a skill to the choice, or withdraws it with none.
    void OfferSkill(const std::string& skillID, SkillState* skill);

    OrderedMap<std::string, Ref<SkillState>> availableSkills;
    Rng draws;
    uint32_t drawSeed = 0;
    // The instance numbers of those on the list, gone or not, so that a crowd's newcomer need not search each list.
    std::unordered_set<int> nearbyEnemyIds;
};
