#pragma once

#include "allies/npc/npc.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/sound/sound_manager.h"

class Collider;
class Fields;
class ParticleEffect;
class Routine;
class Sprite;
class SpriteRenderer;
class Template;

// The jukebox of the player's room. Talking to it offers the next of the room's three albums after the one playing
// (the original, then jazz, then piano, then the original again); confirming puts it on, saves the choice and sets the
// jukebox dancing in a shower of notes, which keep coming until the player steps away. Only then will it talk again.
//
// Its dialog: 0 a greeting, 1 to 3 the offers of jazz, piano and the original, 4 what it says after a change.
class JukeboxNpc : public Npc {
public:
    static const ::Template* Template();
    static constexpr int EndDialogIndex = 4;

    void Bind(Fields& f) override;
    void Start() override;
    void Interacted() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The sign on its front: the jazz or the piano album's, and none for the original.
    void SetAlbumIndicator(BGMTrackType album);
    void SelectAlbum(BGMTrackType album);
    void EmitNote();

    Ref<SpriteRenderer> albumIndicatorSprite;
    std::vector<const Sprite*> albumIndicatorSprites;  // the jazz sign, then the piano sign
    int albumDialog = 1;                               // the offer to show next
    bool trackChanged = false;                         // since the player last stepped up to it
    Vec2 fxPosition;
    Ref<ParticleEffect> noteEmitter;

protected:
    bool HandleConditionalInteraction() override;

private:
    static constexpr float waitForNote = 0.35f;

    // Saves the album, changes the music and shows the change until the music has settled and the player has gone.
    Routine HandleTransition(BGMTrackType album);
};
