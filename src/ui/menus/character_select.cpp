/*
 * Gets players into a scene that they join rather than get carried into. In each frame
 * CharacterSelectUI checks the scene, then either opens a panel itself or, in networked play, asks
 * the server to spawn the player. An opened panel claims a device, spawns the player with it and
 * closes again within the same call. The joined flags in Roster outlive the panel, and they are
 * what keeps a player from being spawned twice.
 */
#include "ui/menus/character_select.h"

#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/input/input.h"
#include "engine/net/net_message.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "fx/sprites/animated_effects.h"
#include "game/flow/party.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "input/input_controller.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "ui/menus/menu_tools.h"

NET_SENDS(TransportObject, SpawnPlayer, (bool isHost));

REGISTER_COMPONENT(CharacterSelectUI);
START_UP_OBJECT(Later, 40, "CharacterSelectUI", "Assets/Templates/UI/CharacterSelectUI.template",
                GameScreens::characterSelectUI);
REGISTER_COMPONENT(PlayerCharacterSelectUI);

namespace {

constexpr std::string_view availableSceneList[] = {
    "PlayerRoom", "Tutorial", "Design", "Test", "Boss", "Hub", "Dev", "SSS", "PvP", "Ending", "Epilogue", "Excessive"};

// A null device is not ready. Levels with "PvPA" in their name also need isPVPCreated; in others a
// loaded scene is enough.
bool IsReadyForPlayers(TransportObject* device) {
    return device && device->isLoadedScene && (device->isPVPCreated || !Contains(LevelRoute::currentLevelName, "PvPA"));
}

}  // namespace

bool CharacterSelectUI::IsAvailableIn(std::string_view scene) {
    // Matches parts of names, so a scene called "Hub2" would count through "Hub".
    return std::ranges::any_of(availableSceneList, [&](std::string_view word) { return Contains(scene, word); });
}

void CharacterSelectUI::Awake() {
    // A copy that does not become the instance stops here, before it can overwrite the static
    // panel references.
    if (!Menus::BecomeInstance(instance, *this)) return;
    P1CharacterSelectUI = Find<PlayerCharacterSelectUI>("P1CharacterSelect");
    P2CharacterSelectUI = Find<PlayerCharacterSelectUI>("P2CharacterSelect");
    canvas = Get<Canvas>();
    Object().SetActive(false);
}

void CharacterSelectUI::Activate() {
    Object().SetActive(true);
    canvas->SetEnabled(true);
}

void CharacterSelectUI::Disable() {
    P1CharacterSelectUI->Disable(false);
    P2CharacterSelectUI->Disable(false);
    canvas->SetEnabled(false);
    Object().SetActive(false);
}

void CharacterSelectUI::Update() {
    // joinsInThisScene lets a scene through that the list does not name, but a scene change in
    // progress holds back both kinds.
    if ((!IsAvailableIn(Scenes::Active()) && !joinsInThisScene) || IsChangingScene()) return;
    BattleServerManager::IsNetworked() ? AskServerToJoin() : JoinLocally();
}

void CharacterSelectUI::JoinLocally() {
    // Both tests are needed: activated falls back to false when the panel closes, and from then on
    // only p1Joined holds off a second spawn.
    if (!P1CharacterSelectUI->activated && !Roster::p1Joined) P1CharacterSelectUI->Activate(false);
    if (Roster::coopOn && !P2CharacterSelectUI->activated && !Roster::p2Joined) P2CharacterSelectUI->Activate(true);
}

void CharacterSelectUI::AskServerToJoin() {
    // Each side waits until both devices have loaded the scene, not just its own.
    if (!IsReadyForPlayers(BattleServerManager::Server()) || !IsReadyForPlayers(BattleServerManager::Client())) return;
    const bool isHost = BattleServerManager::IsHost();
    PlayerCharacterSelectUI& panel = isHost ? *P1CharacterSelectUI : *P2CharacterSelectUI;
    // A host may spawn the guest's object without giving it to the guest; then there is nothing to ask with.
    const Ref<TransportObject> self = BattleServerManager::Self();
    if (!self || panel.activated || (isHost ? Roster::p1Joined : Roster::p2Joined)) return;
    // Set before the request goes out, or Update would send another one in every frame until the
    // player has joined.
    panel.activated = true;
    Net::SpawnPlayer(self, isHost);
}

void PlayerCharacterSelectUI::Awake() {
    joinPrompt = Find("JoinPrompt");
    joinPromptImage = Find<Image>("JoinPrompt/Text/GamepadButton");
    joinPromptBG = Get<Image>();
    Object().SetActive(false);
}

void PlayerCharacterSelectUI::Activate(bool ifOther, Player* player) {
    // A device kept from an earlier run means there is nothing to prompt for.
    DisplayJoinPrompt(!playerInputDev);
    Object().SetActive(true);
    // Has to come before the join, which ends in Disable and sets it back to false.
    activated = true;
    JoinWithFirstDevice(ifOther, player);
}

void PlayerCharacterSelectUI::JoinWithFirstDevice(bool ifOther, Player* player) {
    // A second player on this device who played on a pad of its own comes back on it, beside the first.
    if (InputDevice* pad = ifOther && !player ? Party::PadLeftBy(playerID) : nullptr) {
        // The claim comes before the spawn, because SpawnPlayer hands playerInputDev to the new
        // player.
        ClaimOwnPad(*pad);
        SpawnPlayer(ifOther, player);
        const Ref<Player> first = Roster::playerScripts[0],
                          joiner = Roster::playerScripts.at(static_cast<size_t>(playerID));
        // Without a first player, or when both references are the same one, there is nobody to
        // stand beside, and the joiner stays where it was spawned.
        if (first && joiner && first != joiner) Party::PlaceBeside(*joiner, *first);
        return Disable(false);
    }
    // Takes the front of the device list, so that list must hold at least one device.
    ClaimInputDevice(Shared<PlayerInput>::Make(*Input::Devices().front(), nullptr));
    ActivateOther(ifOther, player);
}

// As the pad on which the player joined, which the first player may have read last.
void PlayerCharacterSelectUI::ClaimOwnPad(InputDevice& pad) {
    if (playerInputDev) InputController::ReleaseInputDevice(playerInputDev);
    playerInputDev = InputController::ClaimOwnDevice(pad);
    Sounds::PlayAudio("Equip");
    DisplayJoinPrompt(false);
}

void PlayerCharacterSelectUI::ActivateOther(bool ifOther, Player* player) {
    SpawnPlayer(ifOther, player);
    Disable(false);
}

void PlayerCharacterSelectUI::SpawnPlayer(bool ifOther, Player* given) {
    const Ref<Player> player = Player::Spawn(playerInputDev, ifOther, given);
    // The ID has to be assigned before the joined flag is set below, since the flag is chosen by
    // it: ID 0 marks p1Joined, any other marks p2Joined.
    player->AssignPlayerID(playerID);
    Player::UpdateActivePlayers();
    Sounds::PlayAudio("Equip");
    (player->playerID == 0 ? Roster::p1Joined : Roster::p2Joined) = true;
    PlayAnimEffect("TeleportEffect", player->Position());
    player->EnsureStarted();
}

void PlayerCharacterSelectUI::Disable(bool releaseInputDevice) {
    if (releaseInputDevice) ReleaseInputDevice();
    // With a false argument playerInputDev is left alone, so the next Activate finds it and skips
    // the prompt.
    activated = false;
    Object().SetActive(false);
}

// When the new claim is refused the panel is left with no device at all, because the old one was
// given back first.
bool PlayerCharacterSelectUI::ClaimInputDevice(const Shared<PlayerInput>& newInputDevice) {
    // A claim left from the last run would block this one, and then be forgotten without ever being released.
    if (playerInputDev) InputController::ReleaseInputDevice(playerInputDev);
    playerInputDev = InputController::ClaimInputDevice(newInputDevice);
    if (!playerInputDev) return false;
    Sounds::PlayAudio("Equip");
    DisplayJoinPrompt(false);
    return true;
}

void PlayerCharacterSelectUI::ReleaseInputDevice() {
    if (playerInputDev) InputController::ReleaseInputDevice(playerInputDev);
    playerInputDev = nullptr;
    DisplayJoinPrompt(true);
}

void PlayerCharacterSelectUI::DisplayJoinPrompt(bool enable) {
    // The flag is the reverse of the prompt, so callers must show or hide the prompt whenever they
    // gain or lose a device.
    inputDeviceClaimed = !enable;
    joinPromptBG->SetEnabled(enable);
    joinPrompt->SetActive(false);
    if (enable) joinPromptImage->sprite = Menus::ButtonSprite("Confirm");
}
