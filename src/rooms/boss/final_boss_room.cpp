/*
 * Runs the last boss hall, where the boss is in the scene from the start and may rise again in
 * further forms before the run ends. It keeps the base room's trigger, flags and duel but replaces
 * the routines between them. BossIntro settles from the lamps whether the super form is on offer;
 * Update then answers each "Dead" state with ChaosIntro, SuperIntro or BossOutro.
 * ActivateExitPortal opens no portal: it takes the players away and ends in a summary or the
 * "Ending" level.
 */
#include "rooms/boss/final_boss_room.h"

#include "bosses/boss.h"
#include "bosses/final/final_boss.h"
#include "core/animation/animation_tools.h"
#include "core/assets/asset_lookup.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/status/dot_manager.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/records/run_history_entry.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "relics/loot/loot_manager.h"
#include "rooms/boss/boss_room.h"
#include "rooms/destructibles/destructible.h"
#include "rooms/destructibles/torch.h"
#include "ui/hud/enemy_health_bar.h"
#include "ui/hud/overlay_effects.h"
#include "ui/hud/stage_title.h"
#include "ui/menus/death_summary.h"
#include "ui/menus/level_summary.h"

REGISTER_COMPONENT(FinalBossRoomEventHandler);

NET_SENDS(TransportObject, SetRunTimes, (float floorTime, float runTime));

namespace {

// Seven rows of two torches give fourteen entries in rowTorches.
constexpr int rowCount = 7;
constexpr float lampWait = 0.07f, splitWait = 0.025f;
constexpr int lampsNeedChaosArcana = 10;
constexpr std::string_view oneHPOneDamage = "OneHPOneDamage", flatDamage = "FlatDamage";

}  // namespace

void FinalBossRoomEventHandler::Bind(Fields& f) {
    BossRoomEventHandler::Bind(f);
    f("stageLight", stageLight)("lightContainer", lightContainer)("playerSpawnObj", playerSpawnObj);
    f("bossChaosIntroDialogID", bossChaosIntroDialogID)("bossSuperIntroDialogID", bossSuperIntroDialogID);
}

void FinalBossRoomEventHandler::Awake() {
    if (playerSpawnObj) playerSpawnObj->SetActive(RunCounters::IsBossRush());
}

void FinalBossRoomEventHandler::Start() {
    // Must come first: it finds the trigger and the positions, and decides on playBossDialog,
    // which the routines here rely on.
    BossRoomEventHandler::Start();
    // The boss that sits on the throne from the first.
    boss = finalBoss = Scenes::FindComponent<FinalBoss>(Inactive::Include);
    if (const Ref<CameraController> camera = CameraController::Instance()) camera->SetVertMoveOnly(false);
    // The boss is present long before the fight, so it is protected from now until BossIntro ends.
    // It never passes through SpawnBoss, which is why it is counted here.
    if (boss) ProtectBoss(true);
    CountBossIn();

    // Returning winners who have taken ten chaos arcana find the lamps lit, and the hall's torches broken.
    bool offerLamps = false;
    if (!RunCounters::IsBossRush() && GameDataManager::GameCleared()) {
        int unlocked = 0;
        // Only player 0's skills are counted. A skill that is absent, null or still locked adds
        // nothing, so nine unlocked leave the lamps hidden and ten offer them.
        if (const Player* player = Roster::ActivePlayer(0)) {
            for (const std::string& id : LootManager::ChaosSkillList()) {
                const Ref<Player::SkillState>* skill = player->skillsDict.Find(id);
                if (skill && *skill && (*skill)->isUnlocked) ++unlocked;
            }
        }
        offerLamps = unlocked >= lampsNeedChaosArcana;
    }
    if (offerLamps) {
        if (const Ref<SceneObject> torches = Scenes::Find("RegularModeTorches")) {
            for (const Ref<Torch>& torch : torches->GetAllInChildren<Torch>()) torch->Break();
        }
        // Leaves before the loop below, which would hide the lamps.
        return;
    }
    // Hidden lamps are still children and still unbroken, so AllLampsBroken stays false and the
    // super form cannot be reached this way.
    for (const Ref<SceneObject>& lamp : Lamps()) lamp->SetActive(false);
}

std::vector<Ref<SceneObject>> FinalBossRoomEventHandler::Lamps() const {
    const Ref<SceneObject> lamps = Scenes::Find("SuperModeLamps");
    return lamps ? lamps->Children() : std::vector<Ref<SceneObject>>{};
}

// A lamp that still stands, even unseen, keeps the super form away.
bool FinalBossRoomEventHandler::AllLampsBroken() const {
    const Ref<SceneObject> lamps = Scenes::Find("SuperModeLamps");
    // One lamp standing is enough to fail, and so is a child that cannot be broken at all. A
    // missing parent object also gives false, but a parent with no children left counts as all
    // broken.
    return lamps && std::ranges::none_of(lamps->Children(), [](const Ref<SceneObject>& lamp) {
               const Ref<Destructible> breakable = lamp->Get<Destructible>();
               return !breakable || !breakable->destroyed;
           });
}

bool FinalBossRoomEventHandler::InView(const SceneObject& object) {
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera everything counts as in view, so that the wait for the health bar
    // cannot go on for ever. Only the object's position is tested, not its outline.
    return !camera || camera->View().Contains(object.Position());
}

// Runs beside BossIntro instead of holding it up, and ends quietly if the boss goes before it is
// seen.
Routine FinalBossRoomEventHandler::ShowBarOnceInView() {
    while (boss && !InView(boss->Object())) co_await NextFrame();
    if (boss && boss->healthBar) boss->healthBar->FadeIn();
}

// A torch that is not found is kept as null, so that positions hold: row 3 is always at 6 and 7.
// LightTorches relies on this, and on the corner torches coming before the wall torches.
void FinalBossRoomEventHandler::GatherTorches() {
    rowTorches.clear();
    finalTorches.clear();
    const Ref<SceneObject> lights = Scenes::Find("Lights");
    if (!lights) return;
    const auto torchAt = [&](std::string_view name) {
        const Ref<SceneObject> found = lights->Find(name);
        return found ? found->Get<Torch>() : nullptr;
    };
    for (int row = 0; row < rowCount; ++row) {
        for (const char* side : {"L", "R"}) rowTorches.push_back(torchAt(Format("TorchRow{}{}", row, side)));
    }
    for (const char* name : {"TorchCornerL", "TorchCornerR", "WallTorchL", "WallTorchR"})
        finalTorches.push_back(torchAt(name));
}

void FinalBossRoomEventHandler::SetPlayerInvulStatus(bool status) {
    for (Player* player : Roster::LivePlayers()) {
        // The dead are passed over, so their own state is left alone.
        if (player->IsDead()) continue;
        player->health->invulnerable = status;
        if (status && player->dotManager) player->dotManager->RemoveAll(true);
    }
}

Routine FinalBossRoomEventHandler::BossIntro() {
    AssetLookup::LoadBGM("FinalBoss");
    const Ref<CameraController> camera = CameraController::Instance();
    // Read before the camera is sent to the throne, since that move sets both locks. They are
    // handed back crosswise later: moving only horizontally means that the vertical axis is
    // locked.
    const bool horiOnly = overrideCameraLocks ? !overrideHoriLockValue : camera->HoriMoveOnly();
    const bool vertOnly = overrideCameraLocks ? !overrideVertLockValue : camera->VertMoveOnly();
    GatherTorches();

    if (!RunCounters::IsBossRush()) {
        // Settled once, as the intro begins; lamps broken later change nothing. A value that is
        // already true is kept without looking at the lamps.
        if (!superModeAvailable) superModeAvailable = AllLampsBroken();
        if (superModeAvailable) {
            Sounds::PlayAudio("WindHowl", 1, false, 0.5f);
            for (auto* list : {&rowTorches, &finalTorches}) {
                for (const Ref<Torch>& torch : *list) {
                    if (!torch) continue;
                    // The colour changes before LightTorches runs, so the torches come alight
                    // already purple.
                    torch->torchColor = Torch::TorchColor::Purple;
                    torch->SetColor();
                }
            }
        }
    }
    // The boss needs its own copy, while the room uses its flag to choose the next form, the
    // closing words and the record of the victory.
    if (finalBoss) finalBoss->superModeAvailable = superModeAvailable;

    if (playBossDialog) {
        Roster::PauseAllPlayers();
        camera->OverrideAndMoveCameraToLocation({.targetLoc = bossSpawnPosition + bossCameraOffset,
                                                 .duration = 1.5f,
                                                 .setLocks = true,
                                                 .vertLockStatus = true,
                                                 .horiLockStatus = true});
        // The view stays on her throne while the players walk up the aisle far below it and she speaks.
        camera->disablePlayerTracking = true;
        // The run is shown from here, though the players only move in WalkUp: lighting the torches
        // takes nine waits of 0.07, about 0.63 seconds.
        for (Player* player : Roster::LivePlayers()) PlayDirectional(player->anim, "RunUp");
        co_await LightTorches();
        co_await WalkUp();
    }
    if (!boss) {
        camera->disablePlayerTracking = false;
        co_return;
    }
    ProtectBoss(true);
    boss->healthBar->SetName(boss->BossDisplayName());
    boss->healthBar->FadeIn();
    co_await NextFrame();
    boss->fsm->ChangeState("Intro");
    // Met without her words, she is still out of sight on her throne above the players: her bar waits for her.
    if (!playBossDialog && !InView(boss->Object())) {
        boss->healthBar->Object().SetActive(false);
        StartRoutine(ShowBarOnceInView());
    }
    co_await Seconds(bossSpawnDelay);
    if (playBossDialog) {
        co_await ShowDialog(bossIntroDialogID, false, 0.25f);
        co_await Seconds(1);
    }
    co_await SummonArena();
    if (playBossDialog) {
        // The camera heads for the middle of the players. Tracking and control come back only when
        // that move is over, so nothing pulls against it.
        camera->OverrideAndMoveCameraToLocation({.targetLoc = Roster::GetPlayerPositionAverage(),
                                                 .duration = 1.5f,
                                                 .setLocks = true,
                                                 .vertLockStatus = horiOnly,
                                                 .horiLockStatus = vertOnly});
        while (camera->overrideCameraUpdate) co_await NextFrame();
        camera->disablePlayerTracking = false;
        Roster::PauseAllPlayers(false);
    } else {
        camera->SetHoriMoveOnly(horiOnly);
        camera->SetVertMoveOnly(vertOnly);
    }
    // The boss is looked at again after each wait, because it may have been destroyed meanwhile.
    if (!boss) co_return;
    boss->SetEnabled(true);
    co_await NextFrame();
    if (!boss) co_return;
    boss->fsm->ChangeState(boss->fsm->defaultStateName);
    ProtectBoss(false);
    // Update ignores the boss until this is set, so it follows the change of state and the lifting
    // of protection.
    bossSpawned = true;
    SoundManager::PlayBGM("FinalBoss");
}

Routine FinalBossRoomEventHandler::LightTorches() {
    const auto light = [](const Ref<Torch>& torch) {
        if (torch) torch->Toggle(true);
    };
    const auto flare = [](const Ref<Torch>& torch) {
        if (torch) Sounds::PlayAudioWithDistance("MageFireballRelease", torch->Position(), nullptr, 24);
    };
    // Goes from the highest row down to row 0: pair 6 lights entries 13 and 12, pair 0 lights 1
    // and 0. One sound serves both torches of a pair.
    for (int pair = rowCount - 1; pair >= 0; --pair) {
        const size_t left = 2 * static_cast<size_t>(pair), right = left + 1;
        if (right < rowTorches.size()) {
            light(rowTorches[right]);
            light(rowTorches[left]);
            flare(rowTorches[right]);
        }
        co_await Seconds(lampWait);
    }
    co_await Seconds(lampWait);
    // Guards the four fixed positions used below.
    if (finalTorches.size() < 4) co_return;
    light(finalTorches[0]);
    light(finalTorches[1]);
    flare(finalTorches[0]);
    co_await Seconds(lampWait);
    light(finalTorches[2]);
    light(finalTorches[3]);
    flare(finalTorches[2]);
}

// Each player walks five units up the aisle; the walk ends as the last arrives, or after five seconds.
Routine FinalBossRoomEventHandler::WalkUp() {
    constexpr float walkSpeed = 9, longestWalk = 5;
    std::vector<std::pair<Player*, Vec2>> walkers;
    for (Player* player : Roster::LivePlayers()) walkers.emplace_back(player, player->Position() + Vec2(0, 5));
    float walked = 0;
    // The limit frees the scene if a player is blocked and never arrives.
    while (walked < longestWalk) {
        bool allArrived = true;
        for (auto& [player, target] : walkers) {
            // Called for each walker on each frame, even after one has fallen short, since the
            // call is also what moves them.
            if (!player->movement->MoveToTarget(target, 0, walkSpeed, false, true)) allArrived = false;
        }
        if (allArrived) break;
        walked += Time::Delta();
        co_await NextFrame();
    }
    for (Player* player : Roster::LivePlayers()) PlayDirectional(player->anim, "IdleUp");
}

// The arena rises round the throne, which flashes and burns away.
Routine FinalBossRoomEventHandler::SummonArena() {
    if (boss) PlayDirectional(boss->anim, "GroundSlamDownHoodless");
    co_await Seconds(0.25f);
    ShakeCamera(1);
    SoundManager::PlayBGM("FinalBoss");
    Sounds::PlayAudio("ChaosLightningCrackle");
    Sounds::PlayAudio("ChaosFormLong");
    if (const Ref<SceneObject> arena = Scenes::Find("FinalBossArena")) {
        for (const Ref<SceneObject>& part : arena->Children()) part->SetActive(true);
    }
    if (const Ref<SceneObject> stage = Scenes::Find("FinalBossStageObjects")) stage->SetActive(false);
    const Ref<SceneObject> throne = Scenes::Find("FinalBossWalkup");
    const Ref<SpriteRenderer> throneSprite = throne ? throne->GetInChildren<SpriteRenderer>() : nullptr;
    if (throne) {
        // The overlay is switched off at once because only the throne's own sprite takes part in
        // the burning.
        if (const Ref<SceneObject> overlay = throne->Find("FinalBossWalkupOverlay")) {
            if (const auto sprite = overlay->Get<SpriteRenderer>()) sprite->SetEnabled(false);
        }
    }
    if (throneSprite) {
        throneSprite->GetMaterial().SetFloat("_FlashAmount", 1);
        throneSprite->GetMaterial().SetFloat("_DissolveAmount", 0);
    }
    // Without the dialogue nobody walked up, so the players are set down below the boss, eight
    // units apart and centred: one player at 0, two at -4 and 4.
    if (!playBossDialog) {
        const std::vector<Player*> players = Roster::LivePlayers();
        const float count = static_cast<float>(players.size());
        Vec2 place = bossSpawnPosition + Vec2(-4 * (count - 1), -4);
        for (Player* player : players) {
            player->TeleportToArea(place, true, false, false);
            place += Vec2(8, 0);
        }
    }
    co_await Seconds(splitWait);
    if (stageLight) stageLight->intensity = 0.4f;
    if (lightContainer) lightContainer->SetActive(false);
    // About forty steps of 0.025 seconds, so roughly one second. The flash fades four times as
    // fast as the throne dissolves: at 0.1 it is 0.6, and from 0.25 on it is zero.
    for (float amount = 0; amount < 1; amount += 0.025f) {
        if (throneSprite) {
            throneSprite->GetMaterial().SetFloat("_DissolveAmount", amount);
            throneSprite->GetMaterial().SetFloat("_FlashAmount", Math::Clamp01(1 - 4 * amount));
        }
        co_await Seconds(splitWait);
    }
    // The loop stops short of 1, so the end values are set outright.
    if (throneSprite) {
        throneSprite->GetMaterial().SetFloat("_DissolveAmount", 1);
        throneSprite->GetMaterial().SetFloat("_FlashAmount", 0);
    }
    if (boss) PlayDirectional(boss->anim, "StandUpHoodless");
}

// Unlike the other halls, a fallen player with a resurrection relic is down here: the next form, or the victory,
// waits until the player has risen.
static bool AnyPlayerUp() {
    return std::ranges::any_of(Roster::LivePlayers(), [](Player* player) { return !player->IsDead(); });
}

// Nothing happens while a change of form runs: the boss is in "Intro" until the room sends it on.
void FinalBossRoomEventHandler::Update() {
    FollowTheHostsSeal();
    if (!bossSpawned || exitSpawned || (boss && !boss->IsInState("Dead") && !bossDefeated)) return;
    if (!bossDefeated && AnyPlayerUp()) {
        if (finalBoss && finalBoss->chaosMode) {
            // The exchange returns the old value, so the routine starts on the first frame only.
            // Later frames with the boss still in "Dead" just return, and bossDefeated stays false
            // because the fight is not over.
            if (!std::exchange(secondFormStarted, true)) StartRoutine(ChaosIntro());
            return;
        }
        // Asked only when chaosMode is off. Without the super form on offer, the same fall goes
        // straight on to the victory.
        if (finalBoss && superModeAvailable && !finalBoss->superMode) {
            if (!std::exchange(thirdFormStarted, true)) StartRoutine(SuperIntro());
            return;
        }
        bossDefeated = true;
        GameScreens::stageTitleUI->AnnounceVictory();
        StartRoutine(BossOutro());
    } else if (bossDespawned && !HandlePvP() && !exitSpawned) {
        exitSpawned = true;
        StartRoutine(ActivateExitPortal());
    }
}

Routine FinalBossRoomEventHandler::ChaosIntro() {
    // The protection holds through the words and the change of form, and is lifted only when the
    // boss is back in its default state.
    ProtectBoss(true);
    if (playBossDialog) {
        Roster::PauseAllPlayers();
        co_await ShowDialog(bossChaosIntroDialogID, false, 0.25f);
    }
    if (!boss) co_return;
    boss->fsm->ChangeState("Intro");
    // Gives the "Intro" state its time; it does not end by itself, as the room sends the boss on.
    co_await Seconds(3.15f);
    if (playBossDialog) Roster::PauseAllPlayers(false);
    if (!boss) co_return;
    boss->fsm->ChangeState(boss->fsm->defaultStateName);
    ProtectBoss(false);
    bossSpawned = true;
}

Routine FinalBossRoomEventHandler::SuperIntro() {
    ProtectBoss(true);
    if (boss) LootManager::DropPlat(boss->Position(), 25);
    if (playBossDialog) {
        Roster::PauseAllPlayers();
        co_await ShowDialog(bossSuperIntroDialogID, false, 0.25f);
    }
    bool heldOneHP = false;
    // Asked of everyone before anything is taken away, because one holder is enough to have all
    // players healed. Tested in the loop below, a holder who came second would leave the first
    // player unhealed.
    for (Player* player : Roster::LivePlayers())
        heldOneHP |= player->inventory && player->inventory->ContainsItem(oneHPOneDamage);
    for (Player* player : Roster::LivePlayers()) {
        if (!player->health) continue;
        // Stays on for the whole of this form; BossOutro takes it off.
        player->health->evadeStat.AddMod(evadeDownMod);
        if (player->inventory) {
            player->inventory->RemoveItem(oneHPOneDamage, true, true);
            player->inventory->RemoveItem(flatDamage, true, true);
        }
        if (heldOneHP) player->health->RestoreHealth(999, true, true, true, true);
    }
    if (!boss) co_return;
    boss->fsm->ChangeState("Intro");
    co_await Seconds(3);
    if (playBossDialog) Roster::PauseAllPlayers(false);
    if (!boss) co_return;
    boss->fsm->ChangeState(boss->fsm->defaultStateName);
    // It stays beyond harm until its first eraser ends or its first evade begins.
    boss->health->showDamageNumbers = true;
    bossSpawned = true;
}

Routine FinalBossRoomEventHandler::BossOutro() {
    ProtectBoss(true);
    CheckForPerfectFight();
    // Holds until the end of this routine, so that nothing left over from the fight can kill a
    // player who has won.
    SetPlayerInvulStatus(true);
    GameScreens::stageTitleUI->AnnounceVictory();
    co_await Seconds(1);
    SoundManager::PlayBGM("");
    if (playBossDialog) {
        Roster::PauseAllPlayers();
        // The closing words belong to the ordinary ending and are left out when the super form was
        // fought.
        if (!superModeAvailable) {
            co_await ShowDialog(bossVictoryDialogID, true, 0.5f);
            co_await Seconds(0.5f);
        }
    } else {
        const std::string locked = LootManager::GetLockedChaosArcana(true);
        Player* first = Roster::ActivePlayer(0);
        // An empty id means that there is nothing to unlock, and then the achievement is not asked
        // for either. Only player 0 receives the skill.
        if (!locked.empty() && first) {
            const Ref<Player::SkillState>* skill = first->skillsDict.Find(locked);
            first->HandleSkillUnlock(locked, skill && *skill && (*skill)->hasSignatureVariant);
            AchievementManager::UnlockAchievement(Achievement::UnlockThreeChaos);
        }
    }
    if (boss) boss->fsm->ChangeState("Outro");
    while (boss) co_await NextFrame();
    // With the super form on offer, Update does not reach the outro while the boss still has that
    // form ahead of it, so the flag can stand for its defeat.
    RunData::superBossDefeated = superModeAvailable;
    RunData::lastBossDefeated = true;
    for (Player* player : Roster::LivePlayers()) {
        // Undoes what SuperIntro added, and runs whether or not that form was fought.
        if (player->health) player->health->evadeStat.RemoveMod(evadeDownMod);
    }
    co_await Seconds(0.25f);
    if (playBossDialog) Roster::PauseAllPlayers(false);
    // No wait separates this from the next call, so the players' protection is lifted before
    // Update can start a duel, which sets its own.
    bossDespawned = true;
    SetPlayerInvulStatus(false);
}

// The rush's last stage ends here, with no change of scene to bring the host's times, and each device's clock reads
// some hundredths apart from the other's: the host tells its own, and the guest waits for them a moment.
Routine FinalBossRoomEventHandler::TakeUpTheHostsTimes() {
    constexpr float longestWait = 2;
    if (const auto self = BattleServerManager::Self(); self && BattleServerManager::IsHost())
        Net::SetRunTimes(self, RunCounters::levelTime, RunCounters::totalTime);
    // Null except on a guest, so the host and a lone device pass straight through the wait and the
    // update below.
    const Ref<TransportObject> host = BattleServerManager::IsClient() ? BattleServerManager::Server() : nullptr;
    for (float waited = 0; host && !host->sceneTimes && waited < longestWait; waited += Time::Delta())
        co_await NextFrame();
    // Taking the times also clears them, so they cannot be used twice. If none came within two
    // seconds the guest keeps its own: with 300.27 on its clock and 300.31 from the host, it ends
    // with 300.31, or with 300.27 after a timeout.
    if (const auto times = host ? std::exchange(host->sceneTimes, std::nullopt) : std::nullopt) {
        RunCounters::levelTime = times->first;
        RunCounters::totalTime = times->second;
    }
}

Routine FinalBossRoomEventHandler::ActivateExitPortal() {
    SoundManager::PlayBGM("");
    // The duel is wound up before anyone leaves, so that the loser is revived and both have their
    // health back.
    if (pvpStarted) {
        GameScreens::stageTitleUI->AnnounceVictory();
        co_await Seconds(1.5f);
        co_await EndDuel();
    }
    if (pvpAttempted) {
        Roster::TogglePvpMode(false);
        co_await Seconds(0.5f);
    }
    co_await Seconds(0.75f);
    // The rush shows its summary over the hall, so only an ordinary run fades to black.
    if (!RunCounters::IsBossRush()) {
        if (const Ref<OverlayEffects> overlay = OverlayEffects::Instance(); overlay && overlay->anim)
            overlay->anim->Play("FadeToBlack", 0);
    }
    co_await Seconds(0.25f);
    Roster::PauseAllPlayers();
    for (Player* player : Roster::LivePlayers()) {
        // A random turn keeps the portals from looking alike. The short wait at the end of the
        // loop sends the players off one after another.
        const float turn = Random::Looks().Range(0.0f, 360.0f);
        PlayAnimEffect("ChaosPortal", player->HurtBoxPosition(),
                       {.animName = "Depart", .animSpeed = 0.75f, .localEulerAngles = Vec3(0, 0, turn)});
        player->Hide();
        Sounds::PlayAudioWithDistance("Teleport", player->Position(), nullptr, 24, 0.075f, 1);
        co_await Seconds(0.15f);
    }
    co_await Seconds(0.75f);
    if (RunCounters::IsBossRush()) {
        // Must come before the time stamp and the saved entry, so that the guest records the
        // host's times and not its own.
        co_await TakeUpTheHostsTimes();
        RunData::AddTimeStamp();
        RunCounters::pauseTimer = true;
        RunHistoryEntry::Save();
        if (const Ref<DeathSummaryUI> summary = DeathSummaryUI::Instance()) summary->Activate();
        // A rush ends at its summary and does not go on to the "Ending" level.
        co_return;
    }
    // The summary is given the level that comes next; where there is none, the level is loaded
    // directly, so the run still reaches its end.
    if (GameScreens::levelSummary)
        GameScreens::levelSummary->Activate("Ending");
    else
        LoadLevel("Ending");
}
