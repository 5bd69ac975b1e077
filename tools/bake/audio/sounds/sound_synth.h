#pragma once

#include "bake/audio/common/dsp.h"
#include "bake/audio/sounds/sound_recipe.h"

namespace bake {

// Every sound is brought to this Loudness, in dB below full scale, before its own `db` is applied.
constexpr float commonSoundLevel = -14;

Samples RenderSound(const SoundRecipe& recipe);

}  // namespace bake
