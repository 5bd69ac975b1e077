#pragma once

#include <stdexcept>
#include <string>

namespace bake {

// A place in a source. Lines count from 1; 0 means the file as a whole.
struct Place {
    std::string file;
    int line = 0;
};

// A fault in a source. Throw it anywhere: the driver reports it and leaves the old archives alone.
class Error : public std::runtime_error {
public:
    Error(const Place& place, const std::string& cause)
        : std::runtime_error(place.file + (place.line > 0 ? ":" + std::to_string(place.line) : "") + ": " + cause) {}
};

}  // namespace bake
