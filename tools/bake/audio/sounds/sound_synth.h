#pragma once

#include "bake/audio/common/dsp.h"

namespace bake {

struct SoundRecipe;

// Every sound is brought to this Loudness, in dB below full scale, before its own `db` is applied.
constexpr float commonSoundLevel = -14;

Samples RenderSound(const SoundRecipe& recipe);

}  // namespace bake
