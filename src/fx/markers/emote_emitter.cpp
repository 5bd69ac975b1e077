/*
 * Pops the bubble for an emote through the child effect of that name, and adds music notes to a
 * hum.
 */
#include "fx/markers/emote_emitter.h"
#include "core/util/particle_settings.h"
#include "engine/base/named_enum.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"

const ::Template* EmoteEmitter::Template() { return ::Template::Find("Effects/UI/EmoteEmitter"); }

REGISTER_COMPONENT(EmoteEmitter);

void EmoteEmitter::Emit(EmoteType emoteType, const EmitOptions& options) {
    if (emoteType == EmoteType::None) return;
    // The child is looked up by the enum's own name, so a renamed emote needs its child renamed
    // too.
    Find<ParticleEffect>(EnumName(emoteType))->Emit(options);
    if (emoteType != EmoteType::Hum || !options.position) return;
    // Notes need a given position to be offset from: a bubble at (2, 1) has them at (2.75, 1.75).
    const Vec2 notePosition = *options.position + Vec2(0.75f, 0.75f);
    // The notes are drawn with the bubble, over whatever it is drawn over.
    ParticleSystemOverride notes = ParticleEffectOverrides::StartSpeed1p5;
    notes.sortingLayer = options.overrides.sortingLayer;
    EmitEffect("MusicNoteEmitter", {1, notePosition, notes});
    PlayEffect("MusicNoteEmitter", {1, notePosition, notes, 0.25f});
}
