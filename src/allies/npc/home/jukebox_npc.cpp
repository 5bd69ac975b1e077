/*
 * Runs a talking prop that changes the room's music through its dialog. Start derives the sign and
 * the next offer from the track in SoundManager, and HandleConditionalInteraction turns dialog
 * positions into offers and choices. A choice goes through SelectAlbum, which starts a routine
 * that saves the album, switches the music and emits notes. While trackChanged is set, trigger
 * enter and stay are ignored and the notes go on; a trigger exit clears it.
 */
#include "allies/npc/home/jukebox_npc.h"

#include "allies/npc/npc.h"
#include "core/pools/pool_manager.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/records/game_vars.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"

const ::Template* JukeboxNpc::Template() { return ::Template::Find("Allies/JukeboxNpc"); }

REGISTER_COMPONENT(JukeboxNpc);

void JukeboxNpc::Bind(Fields& f) {
    Npc::Bind(f);
    f("albumIndicatorSprite", albumIndicatorSprite)("albumIndicatorSprites", albumIndicatorSprites);
}

void JukeboxNpc::Start() {
    Npc::Start();
    SetAlbumIndicator(SoundManager::bgmTrack);
    // The offer comes from the enumerator's number, so the order of BGMTrackType matters: a track
    // numbered 1 leads to offer 2.
    albumDialog = static_cast<int>(SoundManager::bgmTrack) + 1;
}

void JukeboxNpc::SetAlbumIndicator(BGMTrackType album) {
    if (!albumIndicatorSprite) return;
    const auto show = [&](size_t sign) {
        // An index past the end of the list keeps the sprite that is there, and the renderer is
        // still turned on.
        if (sign < albumIndicatorSprites.size()) albumIndicatorSprite->sprite = albumIndicatorSprites[sign];
        albumIndicatorSprite->SetEnabled(true);
    };
    switch (album) {
        case BGMTrackType::Jazz: show(0); break;
        case BGMTrackType::Piano: show(1); break;
        case BGMTrackType::Original: albumIndicatorSprite->SetEnabled(false); break;
        case BGMTrackType::None: break;
    }
}

void JukeboxNpc::Interacted() {
    if (!isSpeaking && anim) anim->Play("Interact");
    Npc::Interacted();
}

// Index 1 shows the offer that follows the album playing; reaching the message after an offer takes it.
bool JukeboxNpc::HandleConditionalInteraction() {
    switch (CurrentDialogIndex()) {
        // With albumDialog at 2 the piano offer is shown, and the step after it arrives at 3 and
        // takes piano. The switch has already read the index, so the jump to 2 does not select
        // jazz in this call.
        case 1: SetCurrentDialogIndex(albumDialog); break;
        case 2: SelectAlbum(BGMTrackType::Jazz); break;
        case 3: SelectAlbum(BGMTrackType::Piano); break;
        case 4: SelectAlbum(BGMTrackType::Original); break;
        default: break;
    }
    return false;
}

void JukeboxNpc::SelectAlbum(BGMTrackType album) {
    // The routine waits for frames before it first reads trackChanged, so the flag set at the end
    // of this method is in place by then.
    StartRoutine(HandleTransition(album));
    // The offers go 1, 2, 3 and back to 1.
    albumDialog = albumDialog >= 3 ? 1 : albumDialog + 1;
    PlayDefaultEmote();
    if (anim) anim->Play("Dance");
    SetAlbumIndicator(album);
    Sounds::PlayAudio("StandardChestSpawn");
    SetCurrentDialogIndex(EndDialogIndex);
    trackChanged = true;
}

Routine JukeboxNpc::HandleTransition(BGMTrackType album) {
    GameDataManager::gameVars.SetValue(GameVarsKey::BgmTrack, static_cast<int>(album));
    GameDataManager::SaveGameVars();
    co_await NextFrame();
    // PlayBGM gets the same name whatever the album, so the choice has to be in bgmTrack before
    // the call.
    SoundManager::bgmTrack = album;
    SoundManager::PlayBGM("PlayerRoom");
    co_await NextFrame();
    fxPosition = Position() + Vec2(0, 1);
    for (int frame = 0; frame < 5; ++frame) {
        EmitEffect("SparkleAura",
                   {.particleCount = 3,
                    .position = Vec2(fxPosition.x + Random::Looks().Range(-0.75f, 0.75f), fxPosition.y + 0.25f),
                    .overrides = ParticleEffectOverrides::LayerOverlayDoodad});
        EmitNote();
        co_await NextFrame();
    }
    // Both conditions have to clear, so a player who leaves early still gets notes until the music
    // has changed over.
    while (trackChanged || SoundManager::BGMTransitionInProgress()) {
        EmitNote();
        co_await Seconds(waitForNote);
    }
    if (anim) anim->Play("Idle");
}

void JukeboxNpc::EmitNote() {
    // Fetched for the first note and kept for later ones; if the pool gives none, the note is
    // skipped.
    if (!noteEmitter) noteEmitter = PoolManager::GetPoolItem<ParticleEffect>("MusicNoteEmitter");
    if (!noteEmitter) return;
    noteEmitter->Emit({.particleCount = 1,
                       .position = Vec2(fxPosition.x + Random::Looks().Range(-1.125f, 1.0f),
                                        fxPosition.y + Random::Looks().Range(1.0f, 1.5f)),
                       .overrides = ParticleEffectOverrides::LayerOverlayDoodad});
}

// After a change the player has to step away before it talks again.
void JukeboxNpc::OnTriggerEnter(Collider& other) {
    if (!trackChanged) Npc::OnTriggerEnter(other);
}

void JukeboxNpc::OnTriggerStay(Collider& other) {
    if (!trackChanged) Npc::OnTriggerStay(other);
}

void JukeboxNpc::OnTriggerExit(Collider& other) {
    Npc::OnTriggerExit(other);
    // This also lets the note loop in HandleTransition end and the dance give way to Idle.
    trackChanged = false;
}
