#pragma once

#include <map>
#include <string>

namespace bake {

// The General MIDI programs and drum keys that scores may name.
const std::map<std::string, int>& Programs();
const std::map<std::string, int>& DrumKeys();

}  // namespace bake
