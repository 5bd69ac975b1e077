/*
 * A player comes into being in stages here. Spawn makes it or takes a given one, with its input
 * device and place; the caller then gives it an id; and Start builds everything that depends on
 * that id. Update, FixedUpdate and ResetPlayer go through EnsureSetUp, so whichever comes first
 * triggers Start, and isStarted keeps it from running twice. From then on each frame handles
 * regeneration, overdrive, the base entity and emotes, while the state machine gets its fixed
 * steps. The Roster lists are shared with the rest of the game: set-up and resets add the player
 * to them, and OnDestroy takes it out.
 */
#include "player/player.h"

#include "attacks/target_line.h"
#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/game_numbers.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/pools/players_effects.h"
#include "core/skills/cooldown_manager.h"
#include "core/skills/stat_manager.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/collections.h"
#include "core/util/object_tools.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/cards/card.h"
#include "fx/markers/emote_emitter.h"
#include "fx/particles/dust_emitter.h"
#include "fx/sprites/elemental_variants.h"
#include "fx/sprites/figure_ring.h"
#include "fx/sprites/sorting.h"
#include "fx/sprites/sprite_trail.h"
#include "fx/status/auras.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "input/input_controller.h"
#include "input/player_input.h"
#include "level/minimap/player_minimap_portrait.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player_hud.h"
#include "player/player_marker.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "relics/wallet.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/item_notice.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/hud/player_status_bar.h"

// Keeps what follows a player through scene loads.
class PlayerObjects : public Component {
public:
    void Awake() override { Object().SurviveLoads(); }
};

REGISTER_COMPONENT(Player);
REGISTER_COMPONENT(PlayerObjects);

namespace {

constexpr Vec2 emoteOffset{0, 2.25f};
constexpr float coopDegenInterval = 0.4f;

// In two-device play a player wears what its own device chose, once that has arrived.
Shared<PlayerData> BuildOf(int playerID) {
    // Both devices' builds must be there before either is used; until then, as in play on one
    // device, the saved record serves. Start asks just once and keeps the answer in playerData.
    const Ref<TransportObject> self = BattleServerManager::Self(), owner = BattleServerManager::ObjectOf(playerID);
    if (self && self->selfPlayerData && owner && owner->selfPlayerData) return owner->selfPlayerData;
    // The saved record lasts as long as the process, so nothing needs to own it.
    return {std::shared_ptr<void>(), &GameDataManager::gameData.GetPlayerData(playerID)};
}

}  // namespace

const Template* Player::PlayerTemplate() { return &Template::Require("Player/Player"); }

const Template* Player::PlayerHUDTemplate() { return &Template::Require("UI/PlayerHUD"); }

const Template* Player::PlayerObjectsTemplate() { return &Template::Require("Player/PlayerObjects"); }

// -- Joining the game

Ref<Player> Player::Spawn(Shared<PlayerInput> newInputDev, bool ifP2, Player* player) {
    const bool isNetworked = BattleServerManager::IsNetworked();
    if (!player) player = Instantiate<Player>(PlayerTemplate());
    // In two-device play a device passed in is ignored and the player gets a new PlayerInput.
    player->inputDevice = newInputDev && !isNetworked ? newInputDev : Shared<PlayerInput>::Make();
    player->inputDevice->player = player;

    const char* areaPath = !isNetworked ? "PlayerSpawnArea" : ifP2 ? "PlayerSpawnArea/p2" : "PlayerSpawnArea/p1";
    const Ref<SceneObject> area = Scenes::Find(areaPath);
    // A scene without a spawn area puts the player at zero. The origin is kept because ResetPlayer
    // returns there and Start makes it the first checkpoint.
    player->myOrigin = area ? area->Position() : Vec2::Zero;
    player->SetPosition(player->myOrigin);

    // In two-device play a new player cannot have been set up yet, since isNetReady is still
    // false, so listeners must not count on hud, playerData or the skills.
    playerSpawnEventHandlers(player);
    player->isNetReady = true;
    return player;
}

// With -1 the first empty place is taken: if the places hold {A, null}, the new player gets id 1.
// If none is empty, nothing changes. An explicit id replaces whoever held that place and must lie
// within the list, or at() throws. Call it before Start, which builds names, skill data and the
// saved build from playerID.
void Player::AssignPlayerID(int newPlayerID) {
    auto& places = Roster::playerScripts;
    if (newPlayerID == -1) {
        const auto free = std::ranges::find(places, nullptr, &Ref<Player>::Get);
        if (free == places.end()) return;
        newPlayerID = static_cast<int>(free - places.begin());
    }
    places.at(static_cast<size_t>(newPlayerID)) = this;
    playerID = newPlayerID;
    // Side by side, the first player is in front.
    if (playerID > 0) spriteSorter->yLayerOffset = -1;
}

// The copy closes gaps: {null, B} becomes {B}, so an index into activePlayers is not a player id.
// Call it after each change to playerScripts, as AssignPlayerID does not.
void Player::UpdateActivePlayers() {
    Roster::activePlayers.assign(Roster::playerScripts.begin(), Roster::playerScripts.end());
    RemoveNullValues(Roster::activePlayers);
}

// Start calls this once and ResetPlayer calls it again each time, so it adds only what is not yet
// in the lists.
void Player::RegisterPlayer() {
    AddUnique(Roster::players, &Object());
    AddUnique(Roster::allies, &Object());
    if (inputDevice) AddUnique(InputController::claimedInputDevices, inputDevice);
}

Ref<Player> Player::CheckForPlayer(const Collider& collider) {
    if (collider.Name() != GameNumbers::allyFCStr || collider.Tag() != "Player") return nullptr;
    return GetOnSelfOrParent<Player>(collider.Object());
}

// -- Setting up

void Player::Bind(Fields& f) {
    Entity::Bind(f);
    f("overdriveCard", overdriveCard);
}

void Player::Awake() {
    entityKind = EntityKind::Player;
    Entity::Awake();
    playerSummonsList = {Object()};
    cooldownManager = Shared<CooldownManager>::Make();
    multiAnimHurt = true;
    Object().SurviveLoads();
    healthRegenStat.statChangedEventHandlers.Add(this, &Player::OnRegenStatChanged);
}

void Player::InitComponents() {
    Entity::InitComponents();
    spriteRenderer = Find<SpriteRenderer>("PlayerSprite");
    spriteSorter = spriteRenderer->Get<SortSpriteLayer>();
    playerLight = Find<Light>("PlayerLight");
    initLightIntensity = currentLightIntensity = playerLight->intensity;
    throwScript = Get<ThrownItem>();
    cameraLockTransform = Find("CameraLockPosition");
    attackOriginTrans = Find("PlayerAttackOrigin");
    leftHandTransform = Find("LeftHand");
    rightHandTransform = Find("RightHand");
    hurtBoxObj = Find(GameNumbers::allyHBStr);
    dashTrails = Find("DashTrails");
    targetLine = Find<TargetLine>("TargetLine");

    // Made without a parent, so it is not destroyed along with the player; OnDestroy does that.
    playerObjTrans = Instantiate(PlayerObjectsTemplate());
    playerObjTrans->SetName(Format("Player{}Objects", playerID));
    playerMarker = Instantiate<PlayerMarker>(PlayerMarker::PlayerMarkerTemplate(), {.parent = playerObjTrans});
    // LateUpdate does nothing while the marker is off, so it stays idle until the first Show.
    playerMarker->Disable();
}

void Player::Start() {
    if (isStarted || (BattleServerManager::IsNetworked() && !isNetReady)) return;
    // Set before the work begins, so that a nested call to EnsureSetUp does not start it over, and
    // so that Show at the end reaches the interface too.
    isStarted = true;
    playerData = BuildOf(playerID);
    degenAtkInfo = AttackInfo::GetInfo(this, StatManager::enemyBaseCategory, "DegenStatus");
    if (Roster::coopOn) degenStopwatch.SetDelay(coopDegenInterval);
    Entity::Start();
    health->EnsureStarted();

    InitData();
    InitFSM();
    InitSkills();
    InitWallets();
    lineOfSightLayerMask = ChaosCollisions::layerAllWall;
    // Spawn has already given a device; this is for a player that came without one. It must be
    // settled before InitInterface, which hands it to the overhead prompt.
    if (!inputDevice) inputDevice = InputController::ClaimInputDevice(this);
    if (!inputDevice) inputDevice = Shared<PlayerInput>::Make(this);
    InitInterface();
    InitEffects();
    FigureRing::Around(*this, FigureRing::Kind::Player);

    RegisterPlayer();
    floorContact->SetActive(true);
    // A checked teleport falls back on the last checkpoint, so there has to be one before the
    // first is reached.
    lastCheckpoint = myOrigin;
    InitOutfitAndRelic();
    health->RestoreHealth(0, false, false, true, false);
    // Has to follow InitInterface and InitEffects: with isStarted set, SetVisible uses hud,
    // overdriveEffects and spriteTrail without testing them.
    Show();
}

// In two-device play the first frame may come before Spawn, and the set-up then waits for it.
bool Player::EnsureSetUp() {
    if (!isStarted) Start();
    return isStarted;
}

void Player::InitData() {
    // The id is the suffix: player 1 gets the base category followed by 1, which also becomes the
    // object's name.
    skillCategory = Format("{}{}", StatManager::playerBaseCategory, playerID);
    Object().SetName(skillCategory);
    StatManager::LoadPlayerSkills(std::to_string(playerID));
}

// The wallets are static, so a second player's Start replaces the first one's. Reach them through
// the members, because a pointer kept from earlier still leads to the old wallet.
void Player::InitWallets() {
    goldWallet = Shared<GoldWallet>::Make(GameDataManager::gameLevelData.goldWallet);
    goldDebtWallet = Shared<DebtWallet>::Make();
    platWallet = Shared<PlatWallet>::Make(GameDataManager::gameData.GetPlatinumBalance());
}

void Player::InitInterface() {
    hud = Instantiate<PlayerHUD>(PlayerHUDTemplate(), {.position = HurtBoxPosition(), .parent = playerObjTrans});
    hud->parentPlayer = Object();
    deathMenu = hud->Find("PlayerDeathMenu");
    deathMenu->SetActive(false);

    // May be empty, as one device has a single lower HUD, which is why other methods test lowerHUD
    // before using it.
    lowerHUD = GameUI::ClaimLowerHUD(this);
    statusBar = PlayerStatusBar::ClaimPlayerStatusBar(this);
    overheadPrompt = Instantiate<OverheadPrompt>(OverheadPrompt::Template(), {.parent = playerObjTrans});
    overheadPrompt->Object().SetName(Format("PlayerOverheadPrompt{}", playerID));
    overheadPrompt->Initialize(&Object(), inputDevice, 2.75f);
    newItemNoticeUI = Instantiate<NewItemNoticeUI>(NewItemNoticeUI::Template(), {.parent = playerObjTrans});
    newItemNoticeUI->parentTrans = Object();
    playerMinimapPortrait =
        Instantiate<PlayerMinimapPortrait>(PlayerMinimapPortrait::Template(), {.parent = playerObjTrans});
}

void Player::InitEffects() {
    throwScript->spriteTrans = spriteRenderer->Object();
    throwScript->floorContact = floorContact;
    overdriveEffects = Instantiate<OverdriveEffects>(OverdriveEffects::Template(), {.parent = playerObjTrans});
    overdriveEffects->Initialize(&Object(), spriteRenderer);
    dustEmitter = Instantiate<DustEmitter>(DustEmitter::Template(), {.parent = playerObjTrans});
    dustEmitter->parentTrans = Object();
    // Unlike its neighbours this hangs from the player itself. The position is in the world: for a
    // player at (3, 4) it is (3, 6.25).
    emoteEmitter = Instantiate<EmoteEmitter>(EmoteEmitter::Template(),
                                             {.position = Position() + emoteOffset, .parent = &Object()});
    spriteTrail = Instantiate<SpriteTrail>(SpriteTrail::Template(), {.parent = playerObjTrans});
    spriteTrail->InitRenderers(spriteRenderer);
    spriteTrail->Toggle(false);
}

// The museum ignores the saved build and keeps the player from dying. Elsewhere a saved outfit
// that is refused gives way to the default one, and in PvP the player starts with no relics
// instead of the saved one.
void Player::InitOutfitAndRelic() {
    if (Globals::IsMuseum()) {
        EquipOutfit("default");
        GiveDesignatedItem(GameNumbers::startingItemID);
        health->deathProof.AddMod({"tutorial", true});
        return;
    }
    if (!EquipOutfit(playerData->outfitName)) EquipOutfit("default");
    if (!Globals::IsPvPScene()) return GiveDesignatedItem();
    inventory->ClearInventory();
}

// -- Every frame

// What the player's casts make is the player's own (PlayersEffects).
void Player::Update() {
    if (!EnsureSetUp()) return;
    // Its lifetime is what counts: it needs a name to last to the end of the method, as an unnamed
    // one would be gone at once.
    const PlayersEffects mine;
    HandleHealthRegen();
    HandleOverdrive();
    Entity::Update();
    HandleHealthDegen();
    HandleEmote();
}

void Player::FixedUpdate() {
    const PlayersEffects mine;
    // A fixed step can come before the first frame, and fsm does not exist until Start has run.
    if (EnsureSetUp()) fsm->FixedUpdate();
}

void Player::LateUpdate() {
    // A hidden player has its marker off, so it skips this whole step, the exchange of positions
    // included.
    if (!isStarted || !playerMarker->Enabled()) return;
    const PlayersEffects mine;
    Entity::LateUpdate();
    if (BattleServerManager::IsNetworked()) ExchangePosition();
}

// Only these two states rule it out, so a dead player still counts as available. Before set-up
// this and InInterruptState are both false; neither is the opposite of the other.
bool Player::IsAvailable() const {
    return fsm && fsm->CurrentStateName() != "TeleToLoc" && fsm->CurrentStateName() != "Paused";
}

bool Player::InInterruptState() const {
    constexpr std::string_view interrupts[] = {deadStateName, "Fall", "Frozen"};
    return fsm && Contains(interrupts, fsm->CurrentStateName());
}

bool Player::IsKeyboardInput() const {
    if (!inputDevice) return false;
    inputDevice->InputDev();
    return inputDevice->inputScheme == PlayerInput::InputScheme::Keyboard;
}

bool Player::IsLocal() const { return BattleServerManager::IsLocalPlayer(playerID); }

// -- Showing, hiding and resetting

void Player::Show() {
    SetVisible(true);
    // Sent on each call, even if the player was visible already, as it may be when ResetPlayer
    // calls this. Listeners must bear repeats.
    playerShowEventHandlers(this);
}

void Player::Hide() {
    SetVisible(false);
    playerHideEventHandlers(this);
}

void Player::SetVisible(bool visible) {
    spriteRenderer->SetEnabled(visible);
    shadowSprite->SetEnabled(visible);
    playerLight->SetEnabled(visible);
    visible ? playerMarker->Activate() : playerMarker->Disable();
    // Before set-up only the parts found by InitComponents exist; the interface and the effects
    // below come later.
    if (!isStarted) return;
    if (lowerHUD) lowerHUD->SetEquipMenuAllowed(visible);
    hud->Object().SetActive(visible);
    hud->ToggleBars(visible);
    // Hiding turns the aura and the trail off whatever the meter says, but showing brings them
    // back only at exactly 100. At 99.5 they stay as they are.
    if (visible && overdriveValue != overdriveMaxValue) return;
    overdriveEffects->ToggleAura(visible);
    spriteTrail->Toggle(visible);
}

void Player::ResetPlayer(bool originPosition, bool fullyRestoreHealth, bool resetState, bool resetOverdrive,
                         float restoreHealthPercentage) {
    if (!EnsureSetUp()) return;
    Show();
    deathMenu->SetActive(false);
    if (resetState) fsm->ChangeState(fsm->defaultStateName);
    if (originPosition) {
        SetPosition(myOrigin);
        lastCheckpoint = myOrigin;
    }
    movement->EndMovement();

    // Rounded up, so even a tiny share leaves at least 1 point: 0.5 of 75 gives 38. Shares above 1
    // count as 1, and with 0, the default, the health stays as it was.
    const float share = fullyRestoreHealth ? 1 : std::min(restoreHealthPercentage, 1.0f);
    if (share > 0) health->SetCurrentHealthValue(Math::CeilToInt(share * health->healthStat.ModifiedValue()));
    if (resetOverdrive) {
        SetOverdriveProgress(0);
        ToggleOverdriveEffects(false);
    }

    hurtBoxObj->SetActive(true);
    if (overheadPrompt) overheadPrompt->HidePrompt();
    ResetPlayerCooldowns();
    RegisterPlayer();
    floorContact->SetActive(true);
}

void Player::ResetPlayerCooldowns(bool showCooldownPing) {
    cooldownManager->ResetCooldowns();
    if (showCooldownPing) hud->MiscPing("HourglassUI");
}

void Player::CleanUpPlayerSummonsList() { RemoveNullValues(playerSummonsList); }

// The HUD hangs from playerObjTrans, not from the player, so it has to be switched along by hand.
// The engine may call this before InitInterface has made it.
void Player::OnEnable() {
    if (hud) hud->Object().SetActive(true);
}

void Player::OnDisable() {
    if (hud) hud->Object().SetActive(false);
}

void Player::OnDestroy() {
    InputController::ReleaseInputDevice(inputDevice);
    // Another player may hold it by now, and must not lose it.
    if (lowerHUD && lowerHUD->player == this) lowerHUD->Release();
    if (playerObjTrans) playerObjTrans->Destroy();
    // The place is emptied, not erased, so the other player's index still equals its id: {A, B}
    // becomes {null, B}, and AssignPlayerID can fill the gap. UpdateActivePlayers has to come
    // after this.
    std::ranges::replace(Roster::playerScripts, Ref(this), Ref<Player>());
    std::erase(Roster::players, &Object());
    std::erase(Roster::allies, &Object());
    UpdateActivePlayers();

    healthRegenStat.statChangedEventHandlers.Remove(this, &Player::OnRegenStatChanged);
    inventory->ClearInventory();
    for (const Ref<SkillState>& skill : skillStates) skill->SetEmpowered(false, EmpowerStatMods::DefaultEmpowerMod());
    // Sent last: listeners get a player that is already out of the rosters and has no relics.
    playerDestroyEventHandlers(this);
}
