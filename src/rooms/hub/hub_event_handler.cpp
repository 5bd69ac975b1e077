/*
 * Runs two one-time hub triggers and switches hub areas on or off by saved progress. Both triggers
 * follow one pattern: Start switches the object off when it is not needed, a player's contact
 * starts a routine, and the routine emits alert bubbles, polls the dialog manager frame by frame
 * and finally switches the object off. Each has a static override flag that blocks its own
 * switching off, so the routine must clear that flag before its last step. Players are paused for
 * the length of a dialog, and every path out of such a routine releases them.
 */
#include "rooms/hub/hub_event_handler.h"

#include "core/game_numbers.h"
#include "core/pools/pool_manager.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/emote_emitter.h"
#include "game/level_route.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "net/battle_server_manager.h"
#include "ui/dialog/dialog_manager.h"

REGISTER_COMPONENT(HubEventHandler);
// The constant exists only so that Register runs during static initialization; nothing reads its
// value.
[[maybe_unused]] static const bool hubDifficultyNpcAlertRegistered =
    ComponentType::Register("HubDiffcultNpcAlet", ComponentType::Of<HubDifficultyNpcAlert>());  // as stored

namespace {

constexpr std::string_view tutorialRoomName = "PlayerRoomTutorial";
constexpr float alertStartDelay = 2;
constexpr Vec3 difficultySellerOffset{34.5f, -7.5f, 0};
const Wait waitForBubbles = Seconds(0.25f);

void EmitAlertAt(Vec3 position) {
    // With no emitter from the pool the bubble is skipped, and the scene goes on without it.
    if (const auto emitter = PoolManager::GetPoolItem<EmoteEmitter>())
        emitter->Emit(EmoteType::Alert, {.position = Vec2(position.x, position.y)});
}

bool CameFromTutorialRoom() { return LevelRoute::prevLevelName == tutorialRoomName; }

}  // namespace

bool IsHubPlayerContact(const Collider& other) {
    // The name need only contain allyFCStr, which is looser than an exact match.
    return other.Tag() == "Player" && Contains(other.Name(), GameNumbers::allyFCStr);
}

int HubEventHandler::BossKills() {
    const auto& stats = GameDataManager::gameData.gameStats;
    int kills = 0;
    // Kills are summed, not distinct bosses: three wins over one boss count 3, just as one win
    // over each of three does.
    for (const std::string_view boss : bossNameList) kills += stats.GetEnemyDefeatedCount(boss);
    return kills;
}

void HubEventHandler::Bind(Fields& f) {
    f("cursedMerchantArea", cursedMerchantArea)("jewelerArea", jewelerArea);
    f("bossRushArea", bossRushArea)("bossRushCrates", bossRushCrates);
}

void HubEventHandler::Start() {
    ShowClearedGameArea();
    ShowBossRushArea();
    boxCollider2Ds = Object().GetAll<BoxCollider>();
    // This comes last because it may switch off the whole object. The areas are set by then, and
    // the level load handler stays registered until OnDestroy.
    if (!CameFromTutorialRoom()) DisableTrigger();
}

void HubEventHandler::ShowClearedGameArea() {
    const bool cleared = GameDataManager::GameCleared();
    if (cursedMerchantArea) cursedMerchantArea->SetActive(cleared);
    if (jewelerArea) jewelerArea->SetActive(!cleared);
    if (!cleared) return;
    // Removing before adding keeps a single registration if this runs more than once.
    LevelRoute::levelLoadEventHandlers.Remove(this, &HubEventHandler::OnLevelLoad);
    LevelRoute::levelLoadEventHandlers.Add(this, &HubEventHandler::OnLevelLoad);
    hookedLevelLoad = true;
}

void HubEventHandler::ShowBossRushArea() {
    // Opens from the third kill on, or at once when the game has been cleared.
    const bool open = BossKills() > 2 || GameDataManager::GameCleared();
    if (bossRushArea) bossRushArea->SetActive(open);
    if (bossRushCrates) bossRushCrates->SetActive(!open);
}

// Going home keeps the hub's one cursed purchase; going anywhere else frees it.
void HubEventHandler::OnLevelLoad(const std::string& nextLevel, const std::string&) {
    if (nextLevel != "PlayerRoom") cursePurchased = false;
}

void HubEventHandler::OnDestroy() {
    if (hookedLevelLoad) LevelRoute::levelLoadEventHandlers.Remove(this, &HubEventHandler::OnLevelLoad);
}

void HubEventHandler::DisableTrigger() {
    if (playCutSceneOverride) return;
    SetEnabled(false);
    Object().SetActive(false);
}

void HubEventHandler::OnTriggerEnter(Collider& other) {
    if (!Enabled() || !IsHubPlayerContact(other)) return;
    // The last box stays on, so that the trigger still reads as a wall of the hub's entrance.
    for (size_t i = 0; i + 1 < boxCollider2Ds.size(); ++i) boxCollider2Ds[i]->SetEnabled(false);
    if (std::exchange(introductionStarted, true)) return;
    StartRoutine(Introduction());
}

Routine HubEventHandler::Introduction() {
    // Must be cleared first, as DisableTrigger does nothing while it is set and the trigger would
    // outlive its scene.
    playCutSceneOverride = false;
    for (const Vec3 knight : knightPositions) EmitAlertAt(knight + emoteOffset);
    Roster::PauseAllPlayers(true);
    co_await waitForBubbles;
    // In a networked game the knights only show their bubbles: the players are held for a quarter
    // of a second and no dialog opens.
    if (BattleServerManager::IsNetworked()) {
        Roster::PauseAllPlayers(false);
        DisableTrigger();
        co_return;
    }
    while (!DialogManager::HandleDialog("HumanKnight0-HubIntro", true, false, 0)) co_await NextFrame();
    Roster::PauseAllPlayers(false);
    DisableTrigger();
}

void HubDifficultyNpcAlert::Awake() { delayTime = Time::Now() + alertStartDelay; }

void HubDifficultyNpcAlert::Start() {
    boxCollider2D = Get<BoxCollider>();
    if (CameFromTutorialRoom() || playCutDifficultyNpcAlert) return;
    if (GameDataManager::gameData.difficultyNpcSelectDialogueIsOpen) Disable();
}

void HubDifficultyNpcAlert::Disable() {
    if (playCutDifficultyNpcAlert) return;
    SetEnabled(false);
    Object().SetActive(false);
}

void HubDifficultyNpcAlert::EmitAlert() const { EmitAlertAt(emoteOffset + difficultySellerOffset); }

void HubDifficultyNpcAlert::OnTriggerEnter(Collider& other) {
    // A contact in the first two seconds is dropped, not remembered for later.
    if (!Enabled() || !IsHubPlayerContact(other) || Time::Now() < delayTime) return;
    if (boxCollider2D) boxCollider2D->SetEnabled(false);
    if (!GameDataManager::gameData.difficultyNpcAlertDialogueIsOver) StartRoutine(FirstVisitDialog());
    // Runs alongside the first visit's dialog instead of after it, so the wait for the seller's
    // own dialog starts at the moment of contact.
    StartRoutine(WaitForSellerDialog());
}

Routine HubDifficultyNpcAlert::FirstVisitDialog() {
    EmitAlert();
    Roster::PauseAllPlayers(true);
    co_await waitForBubbles;
    while (!DialogManager::HandleDialog("DifficultyNpc-Hub2", true, false, 0)) co_await NextFrame();
    Roster::PauseAllPlayers(false);
    // Set and saved only after the dialog has finished, so a game closed halfway through plays it
    // again.
    GameDataManager::gameData.difficultyNpcAlertDialogueIsOver = true;
    GameDataManager::Save(true, true);
}

Routine HubDifficultyNpcAlert::WaitForSellerDialog() {
    const auto opened = [] { return GameDataManager::gameData.difficultyNpcSelectDialogueIsOpen; };
    while (!opened()) {
        co_await NextFrame();
        waited += Time::Delta();
        if (waited < 1) continue;
        // The remainder is dropped, so the gap is at least a second: frames of 0.3 s give a bubble
        // every fourth frame, at 1.2 s.
        waited = 0;
        EmitAlert();
    }
    playCutDifficultyNpcAlert = false;
    GameDataManager::Save(true, true);
    Disable();
}
