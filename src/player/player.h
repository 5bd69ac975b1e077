#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/directions.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "player/player_end_stats.h"
#include "player/skills/skill_equip_type.h"

struct AttackInfo;
class Collider;
class CooldownManager;
class DustEmitter;
class EmoteEmitter;
class Fields;
class GoldWallet;
class Light;
class LowerHUD;
struct Material;
class NewItemNoticeUI;
class NewSpellHandler;
class Outfit;
class OverdriveCard;
class OverdriveEffects;
class OverheadPrompt;
class ParticleEffect;
class PlatWallet;
struct PlayerData;
class PlayerHUD;
class PlayerInput;
class PlayerMarker;
class PlayerMinimapPortrait;
class PlayerStatusBar;
class Routine;
class SortSpriteLayer;
class SpriteTrail;
class TargetLine;
class Template;
class ThrownItem;

// The wizard that a person steers; docs/player.md is the guide. There are one or two, and they survive scene loads.
// One state machine holds the core states and a state for every arcana, and a skill slot only points to one of those.
// Each section below names the file that has its bodies.
class Player : public Entity {
public:
    // The core states; see states/.
    class IdleState;
    class RunState;
    class SlideState;
    class ParryState;
    class PausedState;
    class PlayerHurtState;
    class PlayerFrozenState;
    class DeadState;
    class PlayerFallState;
    class PlayerTeleToLocState;

    // The base of every arcana (skills/skill_state.h), and the bases of their families. The arcana themselves are
    // classes of their own files, which no header lists.
    class SkillState;
    class BaseDashState;
    class BaseJumpState;
    class BaseWardState;
    class MeleeAttackState;
    class ProjectileAttackState;
    class ProjectileChainAttackState;
    class ProjectileChargeAttackState;
    class ProjectileHoldAttackState;
    class UseBaseBeam;
    class UseBaseMinion;
    class UseBuffSkill;
    class UseSeekers;
    class NegDashState;
    class NegMeleeState;

    static constexpr int maxSkillCount = 6;
    static constexpr float overdriveMaxValue = 100, overdriveMinValue = 0.01f, odPauseValue = 0.75f;
    static constexpr std::string_view deadStateName = "Dead";

    // -- Life cycle: player.cpp

    static const Template* PlayerTemplate();
    static const Template* PlayerHUDTemplate();
    static const Template* PlayerObjectsTemplate();

    // Puts a new player, or the given one, on the scene's spawn area. Follow it with AssignPlayerID and
    // UpdateActivePlayers; the player sets itself up in its first frame.
    static Ref<Player> Spawn(Shared<PlayerInput> newInputDev = {}, bool ifP2 = false, Player* player = nullptr);
    // Takes that place among the game's players, or the first free one.
    void AssignPlayerID(int newPlayerID = -1);
    static void UpdateActivePlayers();
    // Joins the game's lists of players and allies, and claims its input device.
    void RegisterPlayer();
    // The player whose feet this collider is, if any.
    static Ref<Player> CheckForPlayer(const Collider& collider);

    void Bind(Fields& f) override;
    void Awake() override;
    void InitComponents() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnSceneLoaded(const std::string&) override {}
    void OnDestroy() override;

    void Show();
    void Hide();
    // A percentage above 0 sets the health to that share of the maximum.
    void ResetPlayer(bool originPosition = true, bool fullyRestoreHealth = false, bool resetState = true,
                     bool resetOverdrive = true, float restoreHealthPercentage = 0);
    void ResetPlayerCooldowns(bool showCooldownPing = false);
    void CleanUpPlayerSummonsList();

    bool IsDead() const { return fsm && fsm->CurrentStateName() == deadStateName; }
    // Neither held by a menu nor being carried somewhere.
    bool IsAvailable() const;
    // Dead, falling or frozen.
    bool InInterruptState() const;
    bool IsKeyboardInput() const;
    // Steered from this device. Only the partner in two-device play is not.
    bool IsLocal() const;
    Vec2 AttackOrigin() const { return attackOriginTrans->Position(); }
    SyncedNumVarStat& FallDamage() { return fallDamage; }

    int playerID = 0;
    Shared<PlayerData> playerData;  // Its saved build.
    bool isNetReady = false;        // In two-device play it does nothing until Spawn has set this.
    bool isStarted = false;
    bool spawnGhostOnDeath = true;
    PlayerEndStats stats;
    ObjectList playerSummonsList;  // Itself first.

    // Both players share these; each player's first frame makes them anew from the saved balances.
    static inline Shared<GoldWallet> goldWallet, goldDebtWallet;
    static inline Shared<PlatWallet> platWallet;
    // The relics that the relic screens mark as new, by category: offence, defence and the rest.
    static inline std::array<std::vector<std::string>, 3> newItems;
    // Tracks the arcana that the spell book marks as new.
    static NewSpellHandler& NewSpellManager();

    static inline Event<Player*> playerSpawnEventHandlers, playerDestroyEventHandlers;
    static inline Event<Player*> playerShowEventHandlers, playerHideEventHandlers;

    // -- Its parts. All but the first few are there from its first frame on.

    Ref<SceneObject> playerObjTrans;  // Holds what follows the player without being mirrored with it.
    Ref<PlayerMarker> playerMarker;
    Ref<Light> playerLight;
    float initLightIntensity = 0, currentLightIntensity = 0;
    Ref<ThrownItem> throwScript;
    Ref<SortSpriteLayer> spriteSorter;
    Ref<SceneObject> cameraLockTransform, attackOriginTrans, leftHandTransform, rightHandTransform;
    Ref<SceneObject> hurtBoxObj, dashTrails;
    Ref<TargetLine> targetLine;

    Shared<PlayerInput> inputDevice;
    Ref<PlayerHUD> hud;
    Ref<SceneObject> deathMenu;
    Ref<LowerHUD> lowerHUD;  // Only one player of a device has it.
    Ref<PlayerStatusBar> statusBar;
    Ref<OverheadPrompt> overheadPrompt;
    Ref<NewItemNoticeUI> newItemNoticeUI;
    Ref<PlayerMinimapPortrait> playerMinimapPortrait;
    Ref<DustEmitter> dustEmitter;
    Ref<EmoteEmitter> emoteEmitter;
    Ref<OverdriveEffects> overdriveEffects;
    Ref<OverdriveCard> overdriveCard;  // Only if the template has one.
    Ref<SpriteTrail> spriteTrail;

    // -- Clip names for the way that it faces, to give to PlayDirectional: player_states.cpp

    static constexpr std::string_view forehandAnimStr = "Forehand", backhandAnimStr = "Backhand",
                                      pbaoeAnimStr = "PBAoE", kickAnimStr = "Kick", chargeAnimStr = "Charge",
                                      dashAnimStr = "Dash", slideAnimStr = "Slide", parryAnimStr = "Parry",
                                      hurtAnimStr = "Hurt", groundSlamAnimStr = "GroundSlam", jumpAnimStr = "Jump",
                                      fallAnimStr = "Fall";

    // "Run" gives "RunLeft"; Neutral counts as Up.
    std::string AnimStr(std::string_view baseName) const;
    std::string PBAoEAnimStr() const { return AnimStr(pbaoeAnimStr); }
    std::string KickAnimStr() const { return AnimStr(kickAnimStr); }
    std::string ChargeAnimStr() const { return AnimStr(chargeAnimStr); }
    std::string DashAnimStr() const { return AnimStr(dashAnimStr); }
    std::string SlideAnimStr() const { return AnimStr(slideAnimStr); }
    std::string JumpAnimStr() const { return AnimStr(jumpAnimStr); }
    std::string FallAnimStr() const { return AnimStr(fallAnimStr); }
    // There is only a slam up and a slam down.
    std::string GSlamAnimStr() const;
    // Reading any of these four counts as swinging that hand, and the hands take turns.
    std::string ForehandAnimStr();
    std::string BackhandAnimStr();
    std::string NextHandAnimStr() { return playForehandAnim ? ForehandAnimStr() : BackhandAnimStr(); }
    std::string LastHandAnimStr() { return forehandAnimPlayed ? ForehandAnimStr() : BackhandAnimStr(); }

    bool playForehandAnim = false, forehandAnimPlayed = false;

    // -- Skill slots: player_skills.cpp

    using SkillApplyCondition = std::function<bool(SkillState*)>;
    using SkillApplyResult = std::function<void(SkillState*, bool)>;
    using SkillEvent = Event<SkillState*>;

    // An empty or unknown id empties the slot. With `setSignature`, the status makes it signature and empowered, or
    // not.
    void AssignSkillSlot(int skillSlotNum, std::string_view skillID, bool setSignature = false,
                         bool signatureStatus = false);
    void PickUpSkill(std::string_view givenID, bool isSignature = false, bool isEmpowered = false);
    // Puts a copy on the floor and gives its slot, or -1. The caller refills the slot.
    int HandleSkillDrop(SkillState* givenSkill);
    void RemoveSkill(SkillState* givenSkillState);
    void RemoveSkill(std::string_view givenID);
    // For good, and saved at once.
    void HandleSkillUnlock(SkillState* givenSkill, bool isSignature = false);
    void HandleSkillUnlock(std::string_view givenID, bool isSignature = false);
    // Has the cooldown bar show the slots as they are now.
    void RefreshCooldownEntries() const;

    // The first of the kind in a slot, if any. A standard arcana is neither basic, dash nor signature.
    Ref<SkillState> GetSignatureSkill() const;
    Ref<SkillState> GetBasicSkill() const;
    Ref<SkillState> GetDashSkill() const;
    Ref<SkillState> GetAnyStandardSkill() const;
    Ref<SkillState> GetAssignedSkill(std::string_view ID) const;
    // Slotted or not; none for an arcana that is not built.
    Ref<SkillState> GetSkill(std::string_view ID) const;
    // Of the slots and the reserve, among the empowered ones, the plain ones or both.
    Ref<SkillState> GetRandomStandardSkill(bool allowEmp = true, bool allowStd = true) const;
    // -1 when all are full.
    int GetEmptySkillSlot() const;
    // In a slot or in reserve.
    bool HasSkill(std::string_view ID) const;
    // The condition is also asked about empty slots.
    bool HasSkillType(const SkillApplyCondition& givenCondition) const;
    static bool AllPlayersHaveSkill(std::string_view skillID);
    static bool SkillStateExists(std::string_view skillID);
    // Below `rand`. In two-device play both devices get the same number.
    int GetRandomForRand(int rand) const;

    // For every arcana of the player, slotted or not, that meets the condition if there is one.
    static void ModifySkills(const NumVarStatMod& givenMod, Player* givenPlayer, std::string_view statFieldStr,
                             const SkillApplyCondition& ApplyCondition = {}, bool addMod = true);
    static void ModifySkills(Player* givenPlayer, const SkillApplyCondition& ApplyCondition = {},
                             const SkillApplyResult& ApplyResult = {}, bool givenStatus = true);

    // Enters the first ready arcana whose button went down, or is held if that is allowed, and says whether it did.
    bool HandleSkills(bool allowButtonHeld = false, std::string_view ignoreStr = {});
    bool TransitionToSkill(int skillNo, bool checkButtonHeld = false);
    // "Interact" shares its button with the first slot. Whatever waits for it calls this in every step or frame, so
    // that the press casts nothing and finds the player still standing or running.
    void OfferInteraction() { interactionOfferFrame = Time::Frame(); }

    // The ids of each element's arcana, in the table's order.
    static OrderedMap<ElementType, std::vector<std::string>>& ElementSkillDict();

    // Every arcana that is built, in the table's order.
    OrderedMap<std::string, Ref<SkillState>> skillsDict;
    std::vector<std::string> skillIDs;
    std::vector<Ref<SkillState>> skillStates;

    std::array<Ref<SkillState>, maxSkillCount> assignedSkills;
    Ref<SkillState> stockSkill;  // The reserve.
    Shared<CooldownManager> cooldownManager;
    std::string currentSkill;  // The id of the arcana being cast, or "".
    bool isCastingSkill = false;

    SkillEvent skillPickUpEventHandlers, skillDropEventHandlers, skillRemoveEventHandlers;
    // These two pass no arcana when a slot is emptied.
    SkillEvent skillChangedEventHandlers;
    Event<SkillState*, int> assignSkillSlotEventHandlers;
    SkillEvent skillEnterEventHandlers, skillExecEventHandlers, skillExitEventHandlers, skillEmpowerEventHandlers;
    // One cast cut another short: (the new one, the old one).
    Event<SkillState*, SkillState*> cancelToBasicEventHandlers, cancelFromBasicEventHandlers, cancelToDashEventHandlers;

    // -- The overdrive meter: player_overdrive.cpp

    float OverdriveProgress() const { return overdriveValue; }
    // A rise holds off the drain for a moment.
    void SetOverdriveProgress(float value);
    float OverdrivePercentage() const { return Math::Clamp01(overdriveValue / overdriveMaxValue); }
    void SetODPauseValue(const NumVarStatMod& givenStatMod, bool givenStatus);
    void ToggleOverdriveEffects(bool status);
    void ForceOverdriveExpire();

    static constexpr Color OutlineColorDisabledDefault{1, 1, 1, 0};

    float overdriveValue = 0;
    bool overdriveReady = false;
    bool overdriveTimedOut = true;      // False from a cast until the meter's expiry has been announced.
    Ref<SkillState> overdriveSkillRef;  // The signature arcana, while it may be or is being cast as the ultimate.
    float overdriveInvincibleTime = 0.25f;
    Stopwatch odPauseStopwatch{odPauseValue};
    SyncedNumVarStat odPauseValStat{odPauseValue};
    // Points a second, before and after the meter has filled.
    SyncedNumVarStat overdriveBuildDecayRate{4.5f}, overdriveActiveDecayRate{10};
    // Relics' rules.
    BoolVarStat ignoreODValMod;       // The meter never rises.
    BoolVarStat overdriveDoubleStat;  // A full meter is good for two casts.
    bool overdriveDoubleUsed = false;
    BoolVarStat overdriveMultiStat;  // A cast may leave the meter full, with this chance:
    SyncedNumVarStat overdriveRaffleStat;
    BoolVarStat overdriveForceInstead;  // The meter is spent without a cast, and may heal instead:
    BoolVarStat overdriveHealsInstead;
    int overdriveHealValue = 25;
    BoolVarStat overdriveResetsCD;
    // The sprite's two outlines with the meter full, and otherwise.
    Color OutlineColor{0.71f, 0.89f, 0.89f, 0.53f}, OutlineColor2{0.71f, 0.89f, 0.89f, 0.2f};
    Color OutlineColorDisabled = OutlineColorDisabledDefault, OutlineColor2Disabled = OutlineColorDisabledDefault;

    Event<bool, bool> overdriveEventHandlers;  // (ready, ran out unused)

    // -- Regeneration and degeneration: player_regen.cpp

    BoolVarStat healthRegenStat;
    float regenDelay = 8, regenInterval = 0.05f;
    BoolVarStat degenHealth;
    Stopwatch degenStopwatch{0.25f};

    // -- Steering and aim: player_aim.cpp

    // The stick snapped to eight directions or four; zero when it is idle.
    static Vec2 GetDirectionalVector(PlayerInput& inputDev, bool cardinalDirectionsOnly = false);
    static FacingDirection GetInputDirection(PlayerInput& inputDev);
    // Where to cast: the aim or the stick, turned towards a locked enemy during a cast. With `ignoreZero`, no input
    // gives the way that it faces.
    Vec2 GetInputVector(bool faceInputVector = true, bool useAimVector = true, bool ignoreZero = true);
    // Whether the stick is pushed.
    bool WantsToMove() const;

    static constexpr float diagonalInputDiffRange = 0.35f;

    // Of the latest GetInputVector: its result, the same without the lock, and the way to the locked enemy.
    Vec2 tempInputVec, dashVec, skillVector;
    Ref<SceneObject> currentLockEnemy;
    bool ifHaveEnemy = false;
    Ref<SceneObject> selectObject;  // The marker on the locked enemy.

    SyncedNumVarStat runSpeedupStat{2};  // Seconds of running before the sprint.
    BoolVarStat ignoreDashSlide;         // Dashes may be chained through the slide.
    bool dashSlideIgnored = false;       // This dash is such a link.

    // -- Teleports: player_teleport.cpp

    static void SpawnAllyPortal(Vec2 spawnPos, float scale = 1, bool shakeCamera = true);
    // At once, to a free spot at or beside the place; false if there is none.
    bool TeleportToArea(Vec2 teleLoc, bool showSpawnPortal = true, bool randomize = true, bool excludeOrigin = false);
    bool TeleportToPartner(int partnerID = -1, bool showSpawnPortal = true, bool excludeOrigin = false);
    // By a short flight. With `useCheck`, a place without room is replaced by the last checkpoint.
    void RequestTeleportMoveToLocation(Vec2 givenLocation, bool useCheck = false);
    // Off, it passes through enemies.
    void ToggleEnemyFloorCollisions(bool status = true);
    static void OnSurvivalRoomEnter(Vec3 checkPointPosition);
    // Also pulls it out of a wall.
    void RecordTilePos() override;
    bool IsStuckInWall() const;
    void TeleportToNearestFloor();

    Vec2 reqTeleLocation, lastCheckpoint;
    Event<Vec3> onSurvivalRoomEnterHandlers;

    // -- Parries, emotes and kills: player_reactions.cpp

    void SetParryCheckStatus(const BoolVarStatMod& givenMod, bool givenStatus);
    void CheckForParry(AttackInfo& givenAtkInfo, Entity* givenEnt);
    // 0 to 9.
    void ShowEmote(int givenIndex);
    // The first for kills that count in the statistics, the second for all.
    void OnEnemyKill(Entity* givenEntity);
    void OnEnemyKillAbs(Entity* givenEntity, AttackInfo& givenInfo);

    BoolVarStat parryAvailStat;
    bool parryActive = false;  // The window that opens when a run begins or turns about.
    float parryActiveTime = 0.25f;
    Vec2 parryInputVec;

    Event<AttackInfo&, Vec2> parryEventHandlers;
    Event<Entity*> enemyKillEventHandlers;
    Event<Entity*, AttackInfo&> absEnemyKillEventHandlers;

    // -- Outfit, first relic and random builds: player_build.cpp

    // An unknown id gives the player's starter outfit, as does one that the partner has. False for a locked one.
    bool EquipOutfit(std::string_view newOutfitID);
    // Puts a modifier on the palette row, or takes it off, and recolours all that shows the player's colour.
    void SetPlayerOutfitColor(const NumVarStatMod& givenMod, bool givenStatus);
    // With no id, the saved one.
    void GiveDesignatedItem(std::string_view givenID = {});
    Material& SpriteMaterial() const;

    void RandomizeBuild(bool randomOutfit, bool randomRelic, bool randomArcana);
    // Replaces its relics by one, and gives the id.
    std::string RandomizeRelic();
    void UpdateRandRelicIDs(bool excludeCursed);
    void UpdateRandOutfitIDs();
    // False if an element is forced that cannot fill every kind of slot.
    bool UpdateRandSkillsDict(ElementType forcedElement = ElementType::Neutral);

    std::string outfitID = "default";
    Shared<Outfit> equippedOutfit;
    SyncedNumVarStat outfitColorStat;
    NumVarStatMod outfitColorMod{"BaseOutfitColor", 0, 99, VarStatModType::Override};
    int outfitColorIndex = 0;
    Color capeColor;
    BoolVarStat outfitEnhanceAllowStat{true};  // The tailor may upgrade it.
    bool outfitEnhanced = false;
    std::string designatedItemID = "default";
    // What has been unlocked, as of the latest Update function above.
    std::vector<std::string> randRelicIDs, randOutfitIDs;
    OrderedMap<SkillEquipType, std::vector<std::string>> randSkillsDict;

    // Before a change, with the old outfit's id; and after it, with the new one's.
    static inline Event<Player*, const std::string&> outfitEquipEventHandlers, outfitEquipActualEventHandlers;

private:
    // player.cpp
    bool EnsureSetUp();
    void InitData();
    void InitWallets();
    void InitInterface();
    void InitEffects();
    void InitOutfitAndRelic();
    void SetVisible(bool visible);

    // player_states.cpp and player_skills.cpp
    void InitFSM();
    void InitSkills();
    bool IsInteracting();
    int MakeRoomFor(const SkillState& skill);
    void ShowSkillNotice(const SkillState& skill, int slot, bool isSignature, bool acquired) const;

    // player_overdrive.cpp
    void HandleOverdrive();
    void WatchUltimate();
    void BeginOverdrive();
    void EndOverdrive();
    bool UltimateIsPressed();
    bool CanCastUltimate() const;
    void CastUltimate();
    void SpendOverdriveWithoutCast();
    bool UseSecondOverdrive();
    void SetOutlines(Color inner, Color outer) const;

    // player_regen.cpp
    void OnRegenStatChanged();
    void StopRegenEvent();
    void HandleHealthRegen();
    void RegenOnePoint();
    void OnRegenCompleted();
    void StopRegenEffect();
    void ShowHealEffect();
    void HandleHealthDegen();

    // player_aim.cpp
    void LockAttackEnemy();
    void ShowLockMarker(SceneObject* enemy);
    Vec2 SkillVector();

    // player_teleport.cpp and player_reactions.cpp
    Routine RetryTeleportRequest(Vec2 givenLocation, bool useCheck);
    bool CanParry() const;
    void HandleEmote();

    // player_build.cpp
    std::string ChooseOutfit(std::string_view wantedID) const;
    void RegisterSpeaker() const;
    void RandomizeArcana();

    // player_two_devices.cpp
    void ExchangePosition();
    void SendMaxSkill() const;
    bool ReceiveSocketSkill();
    // The partner's cast that this copy's cooldown still holds back, by the seed that it came with, and since when.
    std::optional<uint32_t> heldCast;
    float castHeldSince = 0;

    int interactionOfferFrame = -2;
    SyncedNumVarStat fallDamage{25};
    Stopwatch stuckInWallTimer{1}, emoteStopwatch{0.75f};

    // One stretch of regeneration, from the last damage until the health is full.
    bool regenEnabled = false, regenStarted = false, regenCompleted = false, regenEffectPlayed = false;
    int regenStopwatchID = noTimer;
    int regenAudioInterval = 0;
    Ref<ParticleEffect> regenEffect;
    Shared<AttackInfo> degenAtkInfo;
};
