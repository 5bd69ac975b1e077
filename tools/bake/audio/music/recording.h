#pragma once

#include <string>

#include "bake/audio/common/dsp.h"

namespace bake {

struct Performance;

// Plays a performance on a General MIDI sound font and mixes it to `decibels` (RMS, below full scale), as interleaved
// stereo. What still rings at the end is folded into the start, so the recording is a seamless loop.
Samples Record(const Performance& performance, const std::string& soundFont, float decibels);

}  // namespace bake
