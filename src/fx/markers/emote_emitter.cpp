#include "fx/markers/emote_emitter.h"

REGISTER_COMPONENT(EmoteEmitter);

void EmoteEmitter::Emit(EmoteType emoteType, const EmitOptions& options) {
    if (emoteType == EmoteType::None) return;
    Find<ParticleEffect>(EnumName(emoteType))->Emit(options);
    if (emoteType != EmoteType::Hum || !options.position) return;
    const Vec2 notePosition = *options.position + Vec2(0.75f, 0.75f);
    EmitEffect("MusicNoteEmitter", {1, notePosition, ParticleEffectOverrides::StartSpeed1p5});
    PlayEffect("MusicNoteEmitter", {1, notePosition, ParticleEffectOverrides::StartSpeed1p5, 0.25f});
}
