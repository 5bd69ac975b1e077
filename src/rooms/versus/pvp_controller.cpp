/*
 * Sets up the versus arena and makes the match's small decisions: buffs and light by room, drop
 * spots, token anchors and the devices' flags. Awake finds the interface and the spawn points;
 * Start then lays out the stage, where the chosen room's name settles the buffs, and puts the
 * match back to its first round. From there the trigger callbacks feed playerReadyCheck, and
 * NetSendResult carries the restart answer to the prompt that polls for it. The flag setters write
 * a static field and, in network play, also the player's synchronisation object, which is the copy
 * read there.
 */
#include "rooms/versus/pvp_controller.h"

#include "core/assets/asset_lookup.h"
#include "core/element_type.h"
#include "core/game_numbers.h"
#include "core/timers/timer_service.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/roster.h"
#include "game/text/text_manager.h"
#include "level/room/room.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/loot/loot_manager.h"
#include "rooms/stage/stage_camera_effects.h"
#include "ui/hud/game_ui.h"

NET_SENDS(TransportObject, SetPVPState, (bool over));
NET_SENDS(TransportObject, SetPVPCreated, (bool created));
NET_SENDS(TransportObject, SetPvPResult, (int choice));

REGISTER_COMPONENT(PvpController);

PvpController::RoomBuffs PvpController::RoomBuffsOf(std::string_view roomName) {
    RoomBuffs buffs{.forceEmpowerDrop = Contains(roomName, "Lightning"),
                    .applyAirRoomBuffs = Contains(roomName, "Air"),
                    .applyEarthRoomBuffs = Contains(roomName, "Earth"),
                    .applyFireRoomBuffs = Contains(roomName, "Fire")};
    // Air beats Earth, and both beat Fire, so the order of these two lines matters: the second
    // reads the Earth flag already corrected by the first. A name with both "Earth" and "Fire" in
    // it keeps Earth alone. Lightning stands apart and can go with any of them.
    buffs.applyEarthRoomBuffs = buffs.applyEarthRoomBuffs && !buffs.applyAirRoomBuffs;
    buffs.applyFireRoomBuffs = buffs.applyFireRoomBuffs && !buffs.applyAirRoomBuffs && !buffs.applyEarthRoomBuffs;
    return buffs;
}

float PvpController::LightIntensityOf(ElementType element) {
    switch (element) {
        case ElementType::Fire: return 0.25f;
        case ElementType::Water: return 0.3f;
        case ElementType::Air: return 0.55f;
        case ElementType::Lightning: return 0.35f;
        case ElementType::Earth: return 0.55f;
        case ElementType::Neutral: return 0.6f;
        default: return 0.4f;
    }
}

// Steps forward by 1 to count - 1 places and wraps round, so it can't land on index again: with 4
// places, index 3 and a draw of 2 give 5 % 4 = 1. With no places it still returns 0, which is then
// not a valid position.
int PvpController::NextSkillSpawnIndex(int index, int count) {
    if (count <= 1) return 0;
    return (index + Random::Of(Purpose::Versus).Range(1, count)) % count;
}

// winCount must already include the win being shown, since the first token is number 1. For the
// second win, step is 0.14: the first player's token spans 0.14 to 0.28, the second's 0.72 to
// 0.86. A count of 0 would put the token outside its area.
std::pair<float, float> PvpController::TokenAnchors(int playerID, int winCount) {
    constexpr float width = 0.14f;
    const float step = static_cast<float>(winCount - 1) * width;
    const float from = playerID == 0 ? step : 1 - step - width;
    return {from, from + width};
}

// A synchronisation object that is missing counts as not finished, so a caller that waits on this
// keeps waiting until both exist and both flags are set.
bool PvpController::BothDevicesOver() {
    if (!BattleServerManager::IsNetworked()) return true;
    const Ref<TransportObject> host = BattleServerManager::Server(), guest = BattleServerManager::Client();
    return host && guest && host->isPVPOver && guest->isPVPOver;
}

void PvpController::SetLocalOver(bool over) {
    localOver = over;
    if (!BattleServerManager::IsNetworked()) return;
    if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::SetPVPState(self, over);
}

void PvpController::SetLocalCreated(bool created) {
    localCreated = created;
    if (!BattleServerManager::IsNetworked()) return;
    if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::SetPVPCreated(self, created);
}

// In network play this is false while the device has no synchronisation object, whatever
// localCreated holds. Outside it, localCreated starts as true, so it reads as created until
// RestartPrompt clears it.
bool PvpController::LocalCreated() {
    if (!BattleServerManager::IsNetworked()) return localCreated;
    const Ref<TransportObject> self = BattleServerManager::Self();
    return self && self->isPVPCreated;
}

void PvpController::Bind(Fields& f) {
    f("numberOfPlayers", numberOfPlayers)("maxRoundCount", maxRoundCount)("skillSpawnTime", skillSpawnTime);
    f("empoweredRate", empoweredRate);
}

void PvpController::Awake() {
    p1WinCountArea = Find("PvPUI/P1WinCount");
    p2WinCountArea = Find("PvPUI/P2WinCount");
    winCountToken = AssetLookup::Get(winCountTokenPath);
    buttonPrompts = Find("PvPUI/ButtonPrompts");
    if (buttonPrompts) {
        confirmImage = buttonPrompts->Find<Image>("Confirm/Image");
        cancelImage = buttonPrompts->Find<Image>("Cancel/Image");
        // Each key goes to two labels, the button hint's and the tappable button's, because
        // ShowButtonPrompts hides the hints when no pad or keyboard is in use.
        for (const auto& [key, path] : {std::pair{"pvp-confirm", "Confirm/Text"},
                                        {"pvp-confirm", "ButtonClick/Confirm/Text"},
                                        {"pvp-cancel", "Cancel/Text"},
                                        {"pvp-cancel", "ButtonClick/Cancel/Text"}}) {
            if (const Ref<Text> label = buttonPrompts->Find<Text>(path)) TextManager::AddUIRef(key, label.Get());
        }
        // A touch screen has no Confirm or Cancel button: it taps the prompt's own.
        if (const Ref<Button> again = buttonPrompts->Find<Button>("ButtonClick/Confirm"))
            again->onClick.Add(this, [this] { NetSendResult(0); });
        if (const Ref<Button> leave = buttonPrompts->Find<Button>("ButtonClick/Cancel"))
            leave->onClick.Add(this, [this] { NetSendResult(1); });
        buttonPrompts->SetActive(false);
    }
    if (const Ref<SceneObject> spawn = Find("PlayerSpawnLocations/P1Spawn")) p1StartPos = spawn->Position();
    if (const Ref<SceneObject> spawn = Find("PlayerSpawnLocations/P2Spawn")) p2StartPos = spawn->Position();
}

void PvpController::Start() {
    LayOutStage();
    Roster::coopOn = true;
    GameUI::SetMoneyStatus(false);
    GameUI::UpdateWalletCount();
    matchOver = playersReady = matchInProgress = false;
    // Both players count as ready from the outset. Outside network play, leaving the trigger takes
    // that away and staying in it gives it back.
    playerReadyCheck.fill(true);
    playerFallCheck.fill(false);
    playerWinCounts.fill(0);
    // Looks under this object first and then in the whole scene; if neither has the group, the
    // list is simply empty.
    const auto positionsUnder = [this](std::string_view group) {
        std::vector<Vec2> positions;
        Ref<SceneObject> parent = Find(group);
        if (!parent) parent = Scenes::Find(group);
        if (parent) {
            for (const SceneObject* child : parent->ChildList()) positions.push_back(child->Position());
        }
        return positions;
    };
    respawnLocations = positionsUnder("RespawnLocations");
    skillSpawnLocations = positionsUnder("SkillSpawnLocations");
    skillSpawnLocCount = static_cast<int>(skillSpawnLocations.size());
    // Only the host drops arcana: a guest, which sets up its arena at a moment of its own, draws no spot for them.
    skillSpawnLocIndex = BattleServerManager::IsClient() ? 0 : Random::Of(Purpose::Versus).Range(0, skillSpawnLocCount);
    LootManager::ResetAvailableSkills();
    pvpMode = PvPMode::Round;
    roundCounter = 1;
    // The result is static and outlives the arena, while its round numbers begin again in each
    // one. Left in place, an old result could pass for this match's.
    hostsRoundEnd.reset();
}

void PvpController::LayOutStage() {
    OrderedMap<std::string, Ref<SceneObject>> availableRoomDict;
    if (const Ref<SceneObject> rooms = Scenes::Find("PvPRooms")) {
        // Inactive rooms must be included, as the loop further down switches off all but the
        // chosen one. Rooms are keyed by name, so of two with the same name only the later is
        // kept.
        for (const Ref<Room>& room : rooms->GetAllInChildren<Room>(Inactive::Include))
            availableRoomDict[room->Object().Name()] = room->Object();
    }
    // A name that matches no room in the scene falls back to the default, and the buffs are read
    // from the key that results, not from the name asked for.
    selectedRoomKey = availableRoomDict.contains(selectedRoomName) ? selectedRoomName : std::string(defaultRoomName);
    const RoomBuffs buffs = RoomBuffsOf(selectedRoomKey);
    forceEmpowerDrop = buffs.forceEmpowerDrop;
    applyAirRoomBuffs = buffs.applyAirRoomBuffs;
    applyEarthRoomBuffs = buffs.applyEarthRoomBuffs;
    applyFireRoomBuffs = buffs.applyFireRoomBuffs;

    if (const Ref<SceneObject> sky = Scenes::Find("LightningSky")) {
        lightStageEffects = sky;
        // The effects are toggled before SetActive, while the sky is still active, even if it is
        // about to go off. A sky that is already off skips this and only has its active state set.
        if (const auto effects = sky->Get<LightningStageCameraEffects>(); effects && sky->IsActiveSelf())
            effects->Toggle(forceEmpowerDrop);
        sky->SetActive(forceEmpowerDrop);
    }
    if (const Ref<SceneObject> sky = Scenes::Find("AirSky")) {
        airStageEffects = sky;
        if (const auto effects = sky->Get<AirStageCameraEffects>(); effects && sky->IsActiveSelf())
            effects->Toggle(applyAirRoomBuffs);
        sky->SetActive(applyAirRoomBuffs);
    }

    // Stays null if the default room is missing too; then no room is active and the stage light
    // keeps its intensity.
    selectedRoom = nullptr;
    for (const auto& [name, object] : availableRoomDict) {
        const bool chosen = name == selectedRoomKey;
        object->SetActive(chosen);
        if (chosen) selectedRoom = object->Get<Room>();
    }
    // The chosen room builds its walls, pits and path-finding map as it first becomes active.
    if (const Ref<SceneObject> light = Scenes::Find("StageLight")) stageLight = light->Get<Light>();
    if (selectedRoom && stageLight) stageLight->intensity = LightIntensityOf(selectedRoom->element);
}

void PvpController::OnTriggerStay(Collider& other) {
    if (other.Name() != GameNumbers::allyFCStr) return;
    const Ref<SceneObject> parent = other.Object().Parent();
    const Ref<Player> player = parent ? parent->Get<Player>() : nullptr;
    // The array has two places and at() throws beyond them, hence the check of the ID first.
    if (player && player->playerID >= 0 && player->playerID < 2) playerReadyCheck.at(player->playerID) = true;
}

// In network play leaving the trigger changes nothing, so a player once ready stays so.
void PvpController::OnTriggerExit(Collider& other) {
    if (BattleServerManager::IsNetworked() || other.Name() != GameNumbers::allyFCStr) return;
    const Ref<SceneObject> parent = other.Object().Parent();
    const Ref<Player> player = parent ? parent->Get<Player>() : nullptr;
    if (player && player->playerID >= 0 && player->playerID < 2) playerReadyCheck.at(player->playerID) = false;
}

// Taps and button presses both end here. RestartPrompt picks the answer up on a later frame: from
// pendingChoice on one device, or from the host's object in network play. Without an own
// synchronisation object there, the answer is dropped.
void PvpController::NetSendResult(int choice) {
    if (!BattleServerManager::IsNetworked()) {
        pendingChoice = choice;
        return;
    }
    if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::SetPvPResult(self, choice);
}

bool PvpController::DroppedEmpowered() const {
    // A room that forces empowered drops makes no random draw. Otherwise, at the default rate of
    // 0.25, a draw of 0.2 is empowered and one of 0.25 is not.
    return forceEmpowerDrop || Random::Of(Purpose::Versus).Value() < empoweredRate;
}

void PvpController::OnDestroy() {
    RemoveRoomBuffs();
    Roster::TogglePvpMode(false);
    // The ID goes back to -1 as the timer is stopped, as in StageReset, so neither place stops the
    // same ID twice.
    TimerService::Stop(std::exchange(skillSpawnStopwatchID, -1));
}
