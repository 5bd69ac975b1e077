/*
 * Drives the two ways of leaving a scene. The ordinary portal's Close starts a teleport effect and
 * Update follows that effect's progress, first hiding the players and then loading the next level
 * or the run's summary. The altar replaces Close with a chain of routines, each awaited by GoHome,
 * that ends in the credits. It never sets tpStarted, so the inherited Update stays idle for it. In
 * both cases the players are paused at the start and not released here, since the scene is about
 * to be left.
 */
#include "rooms/portals/exit_portal.h"

#include <algorithm>
#include <optional>

#include "core/animation/animation_tools.h"
#include "core/game_numbers.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/flow/next_level_loader.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "level/level.h"
#include "level/room/room.h"
#include "player/player.h"
#include "rooms/ending/ending_room.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/overlay_effects.h"
#include "ui/menus/credits.h"
#include "ui/menus/death_summary.h"

const ::Template* ExitPortal::Template() { return ::Template::Find("Environment/ExitPortal"); }

REGISTER_COMPONENT(ExitPortal);
REGISTER_COMPONENT(EndingAltar);

void ExitPortal::Bind(Fields& f) {
    f("queueEndGameSummary", queueEndGameSummary)("disableMiniArcana", disableMiniArcana);
    f("hideArcanaOnSpawn", hideArcanaOnSpawn);
    // The other device's word that a player took this way out closes it here too, by name.
    f.Method("Deactivate", this, &ExitPortal::Deactivate).Method("Close", this, &ExitPortal::Close);
}

void ExitPortal::Awake() {
    anim = Get<Animator>();
    // arcanaAnim stays empty from here on, which is why its later uses test it first.
    if (disableMiniArcana) return;
    arcanaAnim = Instantiate<Animator>("Items/ArcanaMini", {.parent = &Object()});
    arcanaAnim->Object().SetLocalPosition(Vec2(0, 1.0625f));
    if (hideArcanaOnSpawn) arcanaAnim->Play("Hidden");
}

void ExitPortal::Start() {
    nextLevelLoader = Find<NextLevelLoader>("NextLevelTrigger");
    // The loader is found by name just above, so this and the repeller have to follow that lookup.
    if (Level::isBossRushMode) nextLevelLoader->showLevelSummary = false;
    Spawning::AddItemRepeller(nextLevelLoader->Object(), 2, "ItemRepeller");
}

void ExitPortal::Update() {
    // The first Update after Close only sets the skipped flag and returns, so the effect's
    // progress is first read one frame later.
    if (!tpStarted || !std::exchange(tpStartedSkippedFrame, true)) return;
    // A missing or finished effect counts as complete, so the departure cannot hang on it.
    const float progress = tpAnimEffect && tpAnimEffect->playing ? tpAnimEffect->GetAnimTime() : 1;
    // Hiding and loading are separate branches, so they fall on different frames even when
    // progress jumps straight to 1: the players vanish in one Update and the level loads in the
    // next.
    if (!playersHidden && progress >= tpEffectHideTime) {
        for (Player* player : Roster::LivePlayers()) player->Hide();
        playersHidden = true;
    } else if (progress >= 1) {
        tpStarted = false;
        LoadNextLevel();
    }
}

void ExitPortal::Prepare() {
    anim->Play("Prepare");
    if (arcanaAnim) arcanaAnim->Play("Spin", 0);
    // Handing back the last source keeps the shine from piling up when a player steps in again
    // while it still sounds.
    prepareAudio = Sounds::PlayIfNotPlaying("PortalShine", prepareAudio, &Object());
}

void ExitPortal::Deactivate() {
    // Once the departure has begun, a player leaving the trigger must not replace the teleport
    // animation with the idle one.
    if (tpStarted) return;
    anim->Play("Deactivate");
    if (arcanaAnim) arcanaAnim->Play("Idle");
    if (prepareAudio) prepareAudio->Stop();
    prepareAudio = nullptr;
}

void ExitPortal::Close() {
    // Set before anything else, since Update and Deactivate both go by it.
    tpStarted = true;
    Roster::PauseAllPlayers(true);
    Roster::allies.clear();
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(200, 1, -1, -1, Position());
    anim->Play("Teleport", 0);
    tpAnimEffect = PlayAnimEffect("TeleportEffect", Position());
}

void ExitPortal::LoadNextLevel() {
    // The summary takes the place of the next level; the loader is not called at all in that case.
    if (!queueEndGameSummary) return nextLevelLoader->LoadNextLevel();
    DeathSummaryUI::Instance()->Activate();
}

void EndingAltar::Bind(Fields& f) {
    // The base call also registers the methods that are called by name. Close is virtual, so the
    // name "Close" reaches the altar's own version through the base's pointer.
    ExitPortal::Bind(f);
    f("playerWinItemTrans", playerWinItemTrans)("playerWinItemAnim", playerWinItemAnim);
    f("playerWinItemSprite", playerWinItemSprite);
}

void EndingAltar::SetInPlay(bool inPlay) {
    // Before Start has found the loader there is nothing to mark, and the call does nothing.
    if (nextLevelLoader) ClearOfHud::MarkWay(*nextLevelLoader, inPlay);
}

// The camera rises over the prize as it carries the players home, the altar at the foot of the screen for seconds:
// the interface of play goes, since nothing on it can be used from here on and its bar would stand over the players.
void EndingAltar::Close() {
    // Both players may take it at once, on two devices, each sending its word.
    if (std::exchange(taken, true)) return;
    SetInPlay(false);
    Roster::PauseAllPlayers(true);
    GameUI::ShowHUD(false);
    StartRoutine(GoHome());
}

bool EndingAltar::TakesHome(const Player& player, float reach) const {
    // The reach is inclusive: a player at exactly that distance is taken.
    return !taken && Distance(Position(), player.Position()) <= reach;
}

Routine EndingAltar::GoHome() {
    SoundManager::PlayBGM("");
    EndingRoomEventHandler::playCrowdAudio = false;
    co_await GameNumbers::waitForHalf;
    co_await RaiseWinItem();
    ShakeCamera(0.5f);
    co_await Seconds(0.2f);
    co_await BurstIntoBeams();

    ShakeCamera(1);
    Sounds::PlayAudio("LightFillScreen");
    // The flood of light is awaited only if the overlay exists; without it the credits follow
    // after the one-second wait.
    if (const auto overlay = OverlayEffects::Instance()) co_await overlay->FloodFrom(playerWinItemTrans);
    co_await GameNumbers::waitForOne;
    // Set before the load, so that the value is in place when the credits scene starts.
    Credits::transitionToTitle = false;
    LoadLevel("Credits");
}

namespace {

// The top of the walls of the scene's hall, as drawn, where it has one.
std::optional<float> HallTop() {
    const Ref<Room> room = Scenes::FindComponent<Room>();
    const Ref<MeshRenderer> walls = room ? room->Find<MeshRenderer>("Meshes/Wall") : nullptr;
    if (!walls) return std::nullopt;
    return walls->Bounds().Max().y;
}

}  // namespace

Routine EndingAltar::RaiseWinItem() {
    const Player* player = Roster::ActivePlayer(0);
    // Without a first player the prize rises from the altar itself.
    playerWinItemTrans->SetPosition((player ? player->Position() : Position()) + Vec2(0, 2));
    playerWinItemAnim->Play("SpawnHigh", 0);
    Sounds::PlayAudio("CrestSpinUp");
    const Ref<CameraController> camera = CameraController::Instance();
    camera->disablePlayerTracking = true;
    // The view rises over the prize no further than keeps the top of the hall's walls at the top of the screen, above
    // which lies only the dark, nor sinks below where it stands for that.
    Vec2 target = playerWinItemTrans->Position() + Vec2(0, 5);
    const Ref<Camera> view = Camera::Main();
    // With the hall's top at 20, a view size of 6 and the camera at 10, a target of 16 is cut to
    // 14. With the top at 14 the cut would give 8, so the camera's own height of 10 is kept.
    // Without walls or a main camera the target stays as it is.
    if (const std::optional<float> top = HallTop(); top && view)
        target.y = std::max(std::min(target.y, *top - view->size), camera->Position().y);
    // Not awaited: the camera goes on moving while the prize's animation and the steps after it
    // play out.
    camera->OverrideAndMoveCameraToLocation({.targetLoc = target, .duration = 18, .setLocks = true});
    co_await NextFrame();

    playerWinItemSprite->SetSortingLayer("Effect");
    PlayEffect("SparkleEffect", {.emissionRate = 3, .followTransform = playerWinItemSprite->Object()});
    while (!AnimPlayed(playerWinItemAnim, 0.5f)) co_await NextFrame();
    // The prize changes layer halfway through its animation, so the two waits must keep their
    // order: 0.5 for the layer, 0.9 for the flash.
    playerWinItemSprite->SetSortingLayer("Overlay");
    while (!AnimPlayed(playerWinItemAnim, 0.9f)) co_await NextFrame();

    SoundManager::StopAudio("CrestSpinUp");
    // The beams and the flood of light start from this transform, so moving it here moves their
    // origin as well.
    playerWinItemTrans->Translate({0, 7});
    playerWinItemAnim->Play("Flash", 0);
    co_await GameNumbers::waitForQuarter;
}

Routine EndingAltar::BurstIntoBeams() {
    static constexpr int beamCounts[] = {3, 2, 2};
    ShakeCamera(0.75f);
    Sounds::PlayAudio("LightBeamWindup");
    // Three volleys, seven beams in all, with a short random pause after each.
    for (const int count : beamCounts) {
        Rng& looks = Random::Looks();
        const float first = looks.Range(0.0f, 360.0f);
        for (int i = 0; i < count; ++i) {
            // Beams are spread evenly and then shaken by up to 45 degrees. Three beams start 120
            // degrees apart, so two neighbours stay at least 30 apart; two beams start 180 apart
            // and keep at least 90. The integer division is exact for these counts but would round
            // down for one such as 7.
            const float angle = first + static_cast<float>(360 / count * i) + looks.Range(-45.0f, 45.0f);
            PlayAnimEffect("LightBeam", playerWinItemTrans->Position(),
                           {.randomStartingRange = {0, 0.15f},
                            .animSpeed = looks.Range(0.5f, 1.25f),
                            .localEulerAngles = Vec3(0, 0, angle)});
        }
        co_await Seconds(looks.Range(0.08f, 0.15f));
    }
    co_await GameNumbers::waitFor0p15;
}
