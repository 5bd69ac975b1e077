#pragma once

#include <span>
#include <string_view>

class Routine;

// The pools that the whole game shares. They are filled at start-up; one that is asked for earlier is filled then.
class EffectPools {
public:
    struct Entry {
        // The name that its users fetch it by.
        std::string_view Name() const { return templateId.substr(templateId.rfind('/') + 1); }

        std::string_view templateId;
        int itemCount = 0;  // 0 for an object that keeps a pool of its own.
        std::string_view component = "ParticleEffect";
        bool withPrevious = false;  // Filled in the same frame as the entry before.
    };

    static std::span<const Entry> Catalogue();
    // Fills them all: in one go, or spread over the frames so that a screen keeps moving meanwhile.
    static Routine Load(bool spreadOverFrames);
};
