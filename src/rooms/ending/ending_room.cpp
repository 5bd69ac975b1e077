/*
 * Stages the ending: a player who steps into the trigger sets off a scripted scene in which the
 * bosses appear, talk and hand over a relic. Awake gathers the actors and hides most of them, and
 * OnTriggerEnter brings the players together and starts SpawnBosses, which drives the rest as one
 * long routine. It launches the separate entrances side by side and waits on each talk through
 * WaitForDialog. The talks share currentDialogID, playAllDialog and allowDialogSkip, and clearing
 * playAllDialog cuts the remainder short. What the scene takes over, such as camera, altar,
 * interface and player control, it gives back at its end.
 */
#include "rooms/ending/ending_room.h"

#include "allies/npc/boss_npc.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "bosses/air/air_boss.h"
#include "bosses/earth/earth_boss.h"
#include "bosses/fire/fire_boss.h"
#include "bosses/lightning/lightning_boss.h"
#include "bosses/lightning/lightning_girl.h"
#include "core/animation/animation_tools.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_controller.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/run/run_data.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "rooms/portals/exit_portal.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/item_notice.h"
#include "ui/hud/play_interface.h"

REGISTER_COMPONENT(EndingRoomEventHandler);

void EndingRoomEventHandler::Bind(Fields& f) {
    f("cameraLockPosition", cameraLockPosition)("overrideCameraLocks", overrideCameraLocks);
    f("overrideVertLockValue", overrideVertLockValue)("overrideHoriLockValue", overrideHoriLockValue);
    f("bossCameraOffset", bossCameraOffset)("playerWinItemTrans", playerWinItemTrans);
    f("playerWinItemAnim", playerWinItemAnim)("playerWinItemSpriteTrans", playerWinItemSpriteTrans);
}

// The keepers stand hidden on the stage until the parade; one whose tier the game lacks is simply not there.
void EndingRoomEventHandler::Awake() {
    const Ref<SceneObject> npcs = Scenes::Find("EndingStage/BossNpcs");
    // Object and component are looked up apart, and either may come out null. The entrances below
    // therefore test both before they begin.
    const auto take = [&](std::string_view name, Ref<SceneObject>& object, Ref<BossNpc>& npc) {
        object = npcs ? npcs->Find(name) : nullptr;
        npc = object ? object->Get<BossNpc>() : nullptr;
    };
    take("FinalBoss", finalBossObj, finalBoss);
    take("AirBoss", airBossObj, airBoss);
    take("FireBoss", fireBossObj, fireBoss);
    take("IceBoss", iceBossObj, iceBoss);
    take("EarthBoss", earthBossObj, earthBoss);
    take("LightningBossA", lightBossAObj, lightBossA);
    take("LightningBossB", lightBossBObj, lightBossB);
    if (iceBossObj) {
        if (const Ref<SceneObject> wheel = iceBossObj->Find("IceWheel")) iceWheelAnim = wheel->Get<Animator>();
    }
    triggerCollider = Get<Collider>();
    // The final boss is left out of this list, so it is not switched off with the others.
    for (const Ref<SceneObject>& object :
         {airBossObj, fireBossObj, iceBossObj, earthBossObj, lightBossAObj, lightBossBObj}) {
        if (object) object->SetActive(false);
    }
}

void EndingRoomEventHandler::Start() { playCrowdAudio = true; }

// The crowd's cheer rises the farther the camera stands below the stage; the volume is set as the sound starts.
void EndingRoomEventHandler::Update() {
    // Each time the cheer runs out, the next frame starts it again with a fresh volume. With the
    // camera 4 below, that is 4 * 0.125 = 0.5, times 0.105, plus 0.02, or 0.0725; from 8 below it
    // stays at 0.125, and level with the stage or above it at 0.02.
    if (playCrowdAudio) {
        if (crowdAudio && crowdAudio->IsPlaying()) return;
        const Ref<CameraController> camera = CameraController::Instance();
        const float below = camera ? Position().y - camera->Position().y : 0;
        const float volume = Math::Clamp01(below * 0.125f) * 0.105f + 0.02f;
        crowdAudio = Sounds::PlayAudio("CrowdCheer", 1, false, volume);
        return;
    }
    // Taking the reference out as it is stopped means that this happens once, however many frames
    // follow with the flag off.
    if (const Ref<AudioSource> crowd = std::exchange(crowdAudio, nullptr)) crowd->Stop();
}

void EndingRoomEventHandler::OnTriggerEnter(Collider& other) {
    if (other.Object().Tag() != "Player") return;
    // Only these two colliders of a player count, so other parts that carry the same tag do not
    // start the scene.
    if (other.Object().Name() != "AllyFloorContact" && other.Object().Name() != "IgnoreFloorContact") return;
    const Ref<Player> entered = Player::CheckForPlayer(other);
    if (!entered || !triggerCollider || !triggerCollider->Enabled()) return;
    // The trigger is switched off before anything else happens, so a second player, or one of
    // those teleported here, cannot start the scene twice.
    triggerCollider->SetEnabled(false);
    for (Player* player : Roster::LivePlayers()) {
        if (player == entered.Get()) continue;
        // If the first form of the teleport is refused, it is tried again without the last
        // argument.
        if (!player->TeleportToPartner(entered->playerID, true, true))
            player->TeleportToPartner(entered->playerID, true);
    }
    StartRoutine(SpawnBosses());
}

// Returns true while the talk is still running. Once it is over, and if skipping is allowed, a
// press of Cancel by any live player in that frame clears playAllDialog; from then on this returns
// false at once, so each later wait ends without showing its talk.
bool EndingRoomEventHandler::IsInDialog() {
    if (!playAllDialog) return false;
    if (!DialogManager::HandleDialog(currentDialogID, true, false, 0.5f)) return true;
    if (!allowDialogSkip) return false;
    for (Player* player : Roster::LivePlayers()) {
        if (player->inputDevice && player->inputDevice->GetButtonDown("Cancel")) playAllDialog = false;
    }
    return false;
}

// The ID is taken by value because the routine outlives the call that started it, and it is kept
// in a member for IsInDialog to read on each frame.
Routine EndingRoomEventHandler::WaitForDialog(std::string dialogID) {
    currentDialogID = std::move(dialogID);
    while (IsInDialog()) co_await NextFrame();
}

Routine EndingRoomEventHandler::SpawnBosses() {
    const Ref<CameraController> camera = CameraController::Instance();
    // The way back is worked out now because the move to the stage changes the camera's position
    // and locks. A cameraLockPosition of zero stands for wherever the camera is at this moment.
    // Without overrides, a camera that moved only sideways gets its vertical lock back, and the
    // other way round.
    CameraController::Move back{
        .targetLoc = cameraLockPosition == Vec2::Zero ? camera->Position() : cameraLockPosition,
        .duration = 1,
        .setLocks = true,
        .vertLockStatus = overrideCameraLocks ? !overrideHoriLockValue : camera->HoriMoveOnly(),
        .horiLockStatus = overrideCameraLocks ? !overrideVertLockValue : camera->VertMoveOnly()};
    // Control is withheld from here until the very last line, so each path through the routine has
    // to reach that line.
    Roster::PauseAllPlayers();
    // The players wait at the foot of the view, under the dialog's box, so their bar would only come and go between the
    // talks.
    PlayInterface::Cover(*this, {.pauseButton = false, .notices = false});
    const Ref<EndingAltar> altar = Scenes::FindComponent<EndingAltar>();
    if (altar) altar->SetInPlay(false);
    // Without a final boss the scene is centred on this object instead.
    const Vec2 stage = finalBossObj ? finalBossObj->Position() : Position();
    camera->OverrideAndMoveCameraToLocation({.targetLoc = stage + bossCameraOffset,
                                             .duration = 2,
                                             .setLocks = true,
                                             .vertLockStatus = true,
                                             .horiLockStatus = true});
    // The stage holds the view until the talk is over: the players wait at its foot, behind the dialog's box, where
    // following them would leave the keepers cut off at the screen's top.
    camera->disablePlayerTracking = true;
    co_await Seconds(0.25f);
    if (finalBoss) finalBoss->Play("Shield");
    co_await Seconds(0.5f);
    // The entrances are started, not awaited, so they overlap. Counted from the start of the
    // camera's move, air and earth begin at 0.75 seconds, fire and ice at 1.25, lightning at 1.75,
    // and the talk at 3.25.
    StartRoutine(SpawnAirBoss());
    StartRoutine(SpawnEarthBoss());
    co_await Seconds(0.5f);
    StartRoutine(SpawnFireBoss());
    StartRoutine(SpawnIceBoss());
    co_await Seconds(0.5f);
    StartRoutine(SpawnLightningBoss());
    co_await Seconds(1.5f);

    // This must be set before the first wait, or IsInDialog would report every talk as finished.
    playAllDialog = true;
    currentChaosID = LootManager::GetLockedChaosArcana(false);
    // Skipping is allowed only if the relic is already unlocked and no chaos arcana is left to
    // give, so nobody can skip past a reward. The value is fixed here, before the relic is
    // unlocked below, so a first win still counts as one further down.
    allowDialogSkip = Item::IsUnlocked(std::string(winItemID), false) && currentChaosID.empty();
    co_await WaitForDialog("FinalBoss-Ending0");

    if (playAllDialog) {
        co_await Seconds(1);
        if (finalBoss) finalBoss->Play("Summon");
        if (playerWinItemTrans) playerWinItemTrans->SetPosition(stage + Vec2(0, 2));
        if (playerWinItemAnim) playerWinItemAnim->Play("Spawn", 0);
        if (playerWinItemSpriteTrans)
            sparkle = PlayEffect("SparkleEffect", {.emissionRate = 3, .followTransform = playerWinItemSpriteTrans});
        // The animator gets a frame to take up the new clip before AnimPlayed is asked about it.
        co_await NextFrame();
        // Chimes ring while the relic comes down to the winner.
        float nextChime = 0;
        // The countdown starts at 0, so the first chime sounds at once and the rest follow every
        // 0.35 to 0.5 seconds, each at its own pitch. Without an animator the loop is passed over.
        while (playerWinItemAnim && !AnimPlayed(playerWinItemAnim)) {
            if ((nextChime -= Time::Delta()) <= 0) {
                nextChime = Random::Looks().Range(0.35f, 0.5f);
                Sounds::PlayAudio("Chime", Random::Looks().Range(1.0f, 1.5f));
            }
            co_await NextFrame();
        }
        co_await Seconds(1);
        co_await WaitForDialog("FinalBoss-Ending1");
        if (playerWinItemAnim) playerWinItemAnim->Play("Hidden", 0);
        if (const Ref<ParticleEffect> shown = std::exchange(sparkle, nullptr)) shown->Stop();
        // In co-op the notice goes to the winner, and otherwise to player 0, who also stands in
        // when the winner is not active. The relic is unlocked below even if nobody can be shown
        // the notice.
        const PlayerRunData* winner = Roster::coopOn ? RunData::GetWinnerData() : nullptr;
        Player* receiver = Roster::ActivePlayer(winner ? winner->playerID : 0);
        if (!receiver) receiver = Roster::ActivePlayer(0);
        if (receiver && receiver->newItemNoticeUI) {
            receiver->newItemNoticeUI->Display(TextManager::GetItemName(winItemID), IconManager::GetItemIcon(winItemID),
                                               nullptr, false, false, false, true);
        }
        Sounds::PlayAudio("Powerup");
        if (!Item::IsUnlocked(std::string(winItemID), false)) Item::IsUnlocked(std::string(winItemID), true);
        if (finalBoss) finalBoss->Play("SummonRecovery");
        co_await Seconds(1.5f);
    } else if (finalBoss) {
        finalBoss->Play("SummonRecovery", 0.35f);
    }

    // Played when there was something to earn as the talk began, either the relic or an arcana.
    if (playAllDialog && !allowDialogSkip) {
        co_await WaitForDialog("FinalBoss-Ending2");
        Player* first = Roster::ActivePlayer(0);
        // Find gives a pointer to a reference, so both the entry and what it refers to are tested
        // before the unlock. With no locked arcana or no first player, only the unlock is passed
        // over; the achievement and the pause still follow.
        const Ref<Player::SkillState>* skill =
            first && !currentChaosID.empty() ? first->skillsDict.Find(currentChaosID) : nullptr;
        if (skill && *skill) first->HandleSkillUnlock(currentChaosID, (*skill)->hasSignatureVariant);
        AchievementManager::UnlockAchievement(Achievement::UnlockThreeChaos);
        co_await Seconds(1.5f);
    }
    if (playAllDialog) co_await WaitForDialog("FinalBoss-Ending3");

    camera->OverrideAndMoveCameraToLocation(back);
    // A frame passes before the flag is polled, so that the move has begun. Tracking comes back
    // only when the camera has arrived, since following the players sooner would work against the
    // move.
    co_await NextFrame();
    while (camera->overrideCameraUpdate) co_await NextFrame();
    camera->disablePlayerTracking = false;
    if (altar) altar->SetInPlay(true);
    PlayInterface::Uncover(*this);
    co_await Seconds(0.15f);
    // Control returns last, when the view, the altar and the interface are already back in place.
    Roster::PauseAllPlayers(false);
}

Routine EndingRoomEventHandler::SpawnAirBoss() {
    // Both the object and its component are needed; without either, this entrance is dropped and
    // the others go on.
    if (!airBossObj || !airBoss) co_return;
    AirBoss::PlaySpawnEffects(airBossObj->Position(), airBossObj);
    airBossObj->SetActive(true);
    airBoss->Play("Hidden");
    co_await Seconds(0.27f);
    airBoss->Play("Spin");
    co_await Seconds(0.5f);
    airBoss->Play("SpinEnd");
    co_await Seconds(0.5f);
    airBoss->Play("Idle");
}

Routine EndingRoomEventHandler::SpawnEarthBoss() {
    if (!earthBossObj || !earthBoss) co_return;
    EarthBoss::SpawnIntroPillars(earthBossObj->Position(), nullptr, 0.5f);
    earthBossObj->SetActive(true);
    // The boss is active but plays its hidden clip for one second while the pillars have the
    // stage, and then makes its entrance.
    earthBoss->Play("Hidden");
    co_await Seconds(1);
    earthBoss->Play("Intro");
}

Routine EndingRoomEventHandler::SpawnFireBoss() {
    if (!fireBossObj || !fireBoss) co_return;
    FireBoss::PlaySpawnEffects(fireBossObj->Position());
    // The effects get a quarter of a second's lead, so the boss appears in the midst of them.
    co_await Seconds(0.25f);
    fireBossObj->SetActive(true);
}

Routine EndingRoomEventHandler::SpawnIceBoss() {
    if (!iceBossObj || !iceBoss) co_return;
    iceBossObj->SetActive(true);
    iceBoss->Play("Intro");
    // The wheel folds once the intro clip has played through. If the boss has no animator the wait
    // ends at once and the wheel folds straight away.
    co_await NextFrame();
    while (iceBoss->anim && !AnimPlayed(iceBoss->anim)) co_await NextFrame();
    if (iceWheelAnim) iceWheelAnim->Play("Fold", 1);
}

// The storm's two halves land together: one in a bolt, the other breaking out of its statue.
Routine EndingRoomEventHandler::SpawnLightningBoss() {
    // The first half is required, as the landing spot is taken from it; the second is optional and
    // is tested at each use.
    if (!lightBossAObj || !lightBossA) co_return;
    const Vec2 landing = lightBossAObj->Position();
    lightBossAObj->SetActive(true);
    if (lightBossBObj) lightBossBObj->SetActive(true);
    lightBossA->Play("Land");
    const Ref<Animator> flash = Instantiate<Animator>(LightningGirl::TeleportEffectTemplate(), {.position = landing});
    if (flash) flash->Play("Land");
    Instantiate(LightningStrike::Template(), {.position = landing});
    Sounds::PlayAt("ThunderClap", landing);
    if (lightBossB) lightBossB->Play("DashEnd");
    if (lightBossBObj) LightningBoss::EmitStatueMetalBreak(lightBossBObj->Position());
    co_await Seconds(1);
    // The flash was created here and this routine removes it, after a second in which its clip can
    // play.
    if (flash) flash->Object().Destroy();
}
