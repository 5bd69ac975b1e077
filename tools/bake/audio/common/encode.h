#pragma once

#include <string>

#include "bake/audio/common/dsp.h"

namespace bake {

std::string EncodeWav(const Samples& mono);
// The file records the encoder's delay and padding, so it decodes to exactly the frames that went in.
std::string EncodeMp3(const Samples& interleavedStereo);

}  // namespace bake
