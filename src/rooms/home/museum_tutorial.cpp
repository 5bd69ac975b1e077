/*
 * Runs a standing show and then a one-way finale. Start launches the endless card display, and
 * Update keeps the crowd sound alive and sets the casters going once a player is present. The
 * static calls find the loaded museum by name, so other code can ask about it or begin the finale
 * without holding a reference. BeginAdventure lets the finale through once, and StartAdventure
 * then plays it as a single timed routine: it silences the crowd through playCrowdAudio, holds the
 * players and ends by loading the next level.
 */
#include "rooms/home/museum_tutorial.h"

#include <utility>

#include "allies/npc/museum/museum_npcs.h"
#include "allies/npc/museum/npc_wizard.h"
#include "core/animation/animation_tools.h"
#include "core/pools/pool_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "relics/card/arcana_card.h"
#include "rooms/hub/hub_event_handler.h"
#include "services/widgets/my_button.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/overlay_effects.h"

REGISTER_COMPONENT(MuseumTutorial);

namespace {

// cardHeight is added to the display's world position. iconHeight below is a local offset inside
// the card, so cardScale shrinks it along with the rest.
constexpr float cardHeight = 1.25f, cardAlpha = 0.65f, cardScale = 0.5f;
// The middle of the card's face, where the arcana's picture goes.
constexpr float iconHeight = 1.78f;

}  // namespace

void MuseumTutorial::Bind(Fields& f) {
    f("showNodeMap", showNodeMap)("playerWinItemTrans", playerWinItemTrans)("playerWinItemAnim", playerWinItemAnim);
    f("playerWinItemSpriteTrans", playerWinItemSpriteTrans)("playerWinItemSprite", playerWinItemSprite);
    f("playerWinItemLight", playerWinItemLight)("glassSpriteBot", glassSpriteBot)("glassSpriteTop", glassSpriteTop);
    f("glassSpriteTopBG", glassSpriteTopBG)("glassSprites", glassSprites)("auraEmitter", auraEmitter);
    f("sparkleEmitter", sparkleEmitter)("stageLight", stageLight)("npcWizDash", npcWizDash);
    f("npcWizFireArc", npcWizFireArc);
}

// pSysOverride is static and is filled anew on each visit, before EmitGlass can hand it to a burst
// of shards.
void MuseumTutorial::Start() {
    // The museum's room is a standalone one, which maps its own paths as it is made.
    pSysOverride = {.startColor = Color{0.86f, 0.79f, 0.62f, 0.5f}, .radius = 2, .startLifetime = 0.66f};
    StartRoutine(ArcanaDisplayLoop());
    // Update starts the sound itself on its next pass; this is just the request.
    playCrowdAudio = true;
    // tutorialCleared stays false until PlayerRoom::Start sets it, so the two hub flags are raised
    // on visits made before then.
    if (!GameDataManager::gameData.tutorialCleared) {
        HubEventHandler::playCutSceneOverride = true;
        HubDifficultyNpcAlert::playCutDifficultyNpcAlert = true;
    }
}

void MuseumTutorial::Update() {
    // Waits for a first live player, then never runs again. Each loop is started on its wizard, so
    // the routine belongs to that wizard and not to the museum.
    if (!npcWizLoopStarted && !Roster::LivePlayers().empty()) {
        npcWizLoopStarted = true;
        if (npcWizDash) npcWizDash->StartRoutine(npcWizDash->DashPracticeLoop());
        if (npcWizFireArc) npcWizFireArc->StartRoutine(npcWizFireArc->ArcanaPracticeLoop());
    }
    if (playCrowdAudio) {
        // Starts the murmur again whenever the clip has run out. A paused source may also report
        // that it isn't playing, so without the isPaused test a pause could start a fresh clip
        // each frame.
        if ((!crowdAudio || !crowdAudio->IsPlaying()) && !SoundManager::isPaused)
            crowdAudio = Sounds::PlayAudio("CrowdMurmur");
    } else if (crowdAudio) {
        crowdAudio->Stop();
        // Letting go of the source makes the stop happen once; later frames find nothing to do.
        crowdAudio = nullptr;
    }
}

Routine MuseumTutorial::ArcanaDisplayLoop() {
    // Remembered so that the loop can tell when another level has taken over.
    const std::string level = Scenes::Active();
    const Ref<SceneObject> display = Find("Areas/ArcanaExhibit/Display");
    if (!display) co_return;
    const Ref<Arcana> card = Instantiate<Arcana>(
        Arcana::Template(), {.position = display->Position() + Vec2{0, cardHeight}, .parent = display.Get()});
    // The display turns the card itself; the card's own steps are for enemies stepping out of it.
    card->SetEnabled(false);
    card->Object().SetLocalScale(Vec2{cardScale, cardScale});
    if (const Ref<Light> light = card->Find<Light>(".")) light->SetEnabled(false);
    // Background, flash and picture get rising orders, 0, 1 and 2 when all three exist, so the
    // picture lies in front. A missing part uses up no number.
    int order = 0;
    for (const Ref<SpriteRenderer>& part :
         {card->bgRenderer, card->Find<SpriteRenderer>("FlashSprite"), card->iconRenderer}) {
        if (!part) continue;
        part->SetSortingLayer("Effect");
        part->SetSortingOrder(order++);
        part->color = part->color.WithAlpha(cardAlpha);
    }
    if (card->shadowRenderer) card->shadowRenderer->SetEnabled(false);
    if (card->iconRenderer) card->iconRenderer->Object().SetLocalPosition(Vec2{0, iconHeight});
    co_await NextFrame();
    // The card is shown only now, after its layers, transparency and picture height are set, so it
    // isn't seen half dressed.
    card->Object().SetActive(true);
    // Taken once, and the card is put back there at the top of each round, so that a shift made by
    // a clip can't add up over the rounds.
    const Vec2 home = card->Position();
    // After index 4 comes 0 again, and the loop has no end of its own; it is left when the level
    // changes or the card is gone.
    for (size_t index = 0;; index = (index + 1) % skillIDs.size()) {
        if (Scenes::Active() != level || !card) co_return;
        card->Object().SetPosition(home);
        card->anim->Play("Spawn", 0);
        while (!AnimPlayed(card->anim)) co_await NextFrame();
        co_await Seconds(0.25f);
        // The picture is changed before the spin, so the new one is already on the face when it
        // comes round.
        card->iconRenderer->sprite = IconManager::GetSkillIcon(skillIDs[index]);
        for (const char* clip : {"SpinToFront", "FlashFront"}) {
            card->anim->Play(clip, 0);
            while (!AnimPlayed(card->anim)) co_await NextFrame();
        }
        co_await Seconds(0.5f);
        card->anim->Play("SummonEntity", 0);
        while (!AnimPlayed(card->anim)) co_await NextFrame();
        co_await Seconds(0.75f);
    }
}

void MuseumTutorial::Lightning() {
    ShakeCamera(Random::Looks().Range(0.25f, 0.5f));
    // Falls back to the museum's own position when no emblem is set, so the strike still has a
    // place.
    const Vec2 emblem = playerWinItemSpriteTrans ? playerWinItemSpriteTrans->Position() : Position();
    // A pool that gives nothing costs just the sparks; the shake and the crackle still happen.
    if (const Ref<ParticleEffect> burst = PoolManager::GetPoolItem<ParticleEffect>("ChaosLightningBurst"))
        burst->Emit({.particleCount = Random::Looks().Range(2, 6), .position = emblem});
    Sounds::PlayAudio("ChaosLightningCrackle");
}

// The pool's name selects the kind of shard, and a burst the pool can't supply is dropped
// silently.
void MuseumTutorial::EmitGlass(std::string_view pool, int count, Vec2 position) const {
    if (const Ref<ParticleEffect> glass = PoolManager::GetPoolItem<ParticleEffect>(pool))
        glass->Emit({.particleCount = count, .position = position, .overrides = pSysOverride});
}

// Looked up by name at each call, so no stored pointer can outlive the level. The result is null
// when no museum is loaded, and the callers test for that.
Ref<MuseumTutorial> MuseumTutorial::Loaded() {
    const Ref<SceneObject> museum = Scenes::Find("Museum");
    return museum ? museum->Get<MuseumTutorial>() : nullptr;
}

void MuseumTutorial::BeginAdventure() {
    const Ref<MuseumTutorial> tutorial = Loaded();
    // The exchange raises the flag and reads its old value in one step, so the second player's
    // word returns here. Without a museum nothing is marked, yet the panel below is still hidden.
    if (tutorial && std::exchange(tutorial->adventureBegun, true)) return;
    if (const Ref<GameUI> ui = GameUI::Instance(); ui && ui->btnBack) {
        // Hides the panel around the button, not just the button.
        if (const Ref<SceneObject> panel = ui->btnBack->Object().Parent()) panel->SetActive(false);
    }
    if (tutorial) tutorial->StartRoutine(tutorial->StartAdventure());
}

bool MuseumTutorial::AdventureBegun() {
    const Ref<MuseumTutorial> tutorial = Loaded();
    return tutorial && tutorial->adventureBegun;
}

bool MuseumTutorial::ByLastGuide(const Player& player, float reach) {
    const Ref<MuseumTutorial> tutorial = Loaded();
    // False as long as no guide has registered as the last one. A player exactly at the reach
    // still counts as near.
    return tutorial && tutorial->lastGuide && Distance(tutorial->lastGuide->Position(), player.Position()) <= reach;
}

// The relic's object, sprite object and animator and the three glass renderers are used untested,
// so the scene must set them. glassSprites needs at least four entries, because at() throws past
// the end. The lights, emitters, camera and overlay may be missing.
Routine MuseumTutorial::StartAdventure() {
    const Ref<CameraController> camera = CameraController::Instance();
    // The relic's place before it rises. The camera moves and the shards use this copy, while the
    // later beams read the position afresh.
    const Vec2 relic = playerWinItemTrans->Position();
    // Captures by reference, which holds because camera lives in the routine's frame across its
    // waits.
    const auto moveCamera = [&](Vec2 to, float seconds, bool setLocks) {
        if (camera)
            camera->OverrideAndMoveCameraToLocation({.targetLoc = to, .duration = seconds, .setLocks = setLocks});
    };
    // Update sees this on its next pass and stops the murmur.
    playCrowdAudio = false;
    SoundManager::PlayBGM("");
    // Nothing in this routine lets the players go again; PlayerRoomTutorial::WakeUp releases them
    // at its end.
    Roster::PauseAllPlayers(true);
    GameUI::ShowHUD(false);
    if (sparkleEmitter) sparkleEmitter->Stop();
    moveCamera(relic, 1.5f, true);
    co_await Seconds(0.5f);

    if (auraEmitter) auraEmitter->SetActive(true);
    const float stageStart = stageLight ? stageLight->intensity : 0;
    // Fades one light into the other over a second. At half a second the stage light is at half
    // its starting strength and the relic's light at 0.75.
    for (float elapsed = 0; elapsed < 1; elapsed += Time::Delta()) {
        const float t = Math::Clamp01(elapsed);
        if (stageLight) stageLight->intensity = stageStart * (1 - t);
        if (playerWinItemLight) playerWinItemLight->intensity = 1.5f * t;
        co_await NextFrame();
    }
    // The loop's last pass has t just below 1, so a trace of light would remain without this.
    if (stageLight) stageLight->intensity = 0;
    co_await Seconds(0.5f);

    Lightning();
    // Sprites 0 and 1 follow the first two strikes. Sprites 2 and 3 are kept for the break itself,
    // one for the glass and one for its background.
    glassSpriteTop->sprite = glassSprites.at(0);
    co_await Seconds(0.5f);
    Lightning();
    glassSpriteTop->sprite = glassSprites.at(1);
    co_await Seconds(0.15f);
    Lightning();
    co_await Seconds(0.25f);
    playerWinItemAnim->Play("Flash", 0);
    glassSpriteBot->Object().SetActive(false);
    ShakeCamera(0.5f);
    co_await Seconds(0.25f);
    ShakeCamera(0.5f);
    // The glass stays in full flash for a quarter of a second and drops out of it in the same step
    // that swaps the sprites, so the flash covers the change.
    glassSpriteTop->GetMaterial().flashAmount = 1;
    Sounds::PlayAudio("ChaosLightningCrackle");
    for (int i = 0; i < 3; ++i) Lightning();
    co_await Seconds(0.25f);

    glassSpriteTop->GetMaterial().flashAmount = 0;
    glassSpriteTop->sprite = glassSprites.at(2);
    glassSpriteTopBG->sprite = glassSprites.at(3);
    Sounds::PlayAudio("DisplayGlassShatter");
    const Vec2 emblem = playerWinItemSpriteTrans->Position();
    // Four bursts ask for 35 shards in all, 23 around the relic's base position and 12 around the
    // emblem.
    EmitGlass("GlassBreakEffect", 8, relic + Vec2{0, 1});
    EmitGlass("GlassBreakEffectLarge", 4, emblem + Vec2{0, 1});
    EmitGlass("GlassBreakEffectLarge", 8, emblem);
    EmitGlass("GlassBreakEffect", 15, relic);
    Sounds::PlayAudio("Shatter");
    playerWinItemAnim->Play("Float", 0);
    if (auraEmitter) auraEmitter->SetActive(false);
    moveCamera(relic, 0.1f, false);
    co_await Seconds(1);

    playerWinItemAnim->Play("SpinUp", 0);
    Sounds::PlayAudio("CrestSpinUp");
    co_await NextFrame();
    moveCamera(relic + Vec2{0, 2}, 2, true);
    while (!AnimPlayed(playerWinItemAnim)) co_await NextFrame();
    co_await Seconds(0.25f);
    // Raised once the spin has finished. The beams, the strikes' sparks and the final flood look
    // up positions after this, so they should follow the relic to its new height.
    playerWinItemTrans->SetPosition(playerWinItemTrans->Position() + Vec2{0, 2.5f});
    playerWinItemAnim->Play("Flash", 0);
    co_await Seconds(0.25f);
    ShakeCamera(0.5f);
    co_await Seconds(0.2f);

    ShakeCamera(0.75f);
    Sounds::PlayAudio("LightBeamWindup");
    // Seven beams in three rounds, of 3, 2 and 2. Each round turns by a new random angle.
    for (int round = 0; round < 3; ++round) {
        const int count = round == 0 ? 3 : 2;
        const float baseAngle = Random::Looks().Range(0.0f, 359.99f);
        for (int i = 0; i < count; ++i) {
            // Spreads a round's beams evenly, then shifts each by up to 45 degrees. With a base of
            // 10, three beams start from 10, 130 and 250; even with opposite shifts two neighbours
            // stay at least 30 degrees apart.
            const float angle = baseAngle + 360.0f / static_cast<float>(count) * static_cast<float>(i) +
                                Random::Looks().Range(-45.0f, 45.0f);
            const float start = Random::Looks().Range(0.0f, 0.15f);
            // Both ends of the starting range are the same number, so the effect begins exactly at
            // the start drawn above.
            PlayAnimEffect("LightBeam", playerWinItemTrans->Position(),
                           {.normalizedTime = start,
                            .randomStartingRange = {start, start},
                            .animSpeed = Random::Looks().Range(0.5f, 1.25f),
                            .localEulerAngles = Vec3{0, 0, angle}});
            ShakeCamera(0.2f);
            co_await Seconds(Random::Looks().Range(0.08f, 0.15f));
            Lightning();
        }
    }
    co_await Seconds(0.15f);

    ShakeCamera(1);
    Sounds::PlayAudio("LightFillScreen");
    if (const Ref<OverlayEffects> overlay = OverlayEffects::Instance()) {
        // The flood runs on the overlay, and this routine waits for its end, so the level isn't
        // changed before the screen is filled.
        const RoutineHandle flood = overlay->StartRoutine(overlay->FloodFrom(playerWinItemTrans));
        co_await flood;
    }
    co_await Seconds(1);
    LoadLevel("PlayerRoomTutorial");
    co_await NextFrame();
}
