#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

// A sound to try. A volume of -1 is the catalogue's.
struct SoundClipTest {
    void Bind(Fields& f) { f("soundName", soundName)("volume", volume)("playSound", playSound); }

    std::string soundName;
    float volume = -1.0f;
    bool playSound = false;
};

// A development aid for matching levels: plays each entry of its list once whenever that entry's trigger is set.
class SoundNormalizerTester : public Component {
public:
    void Bind(Fields& f) override { f("testList", testList); }
    void Update() override;

    std::vector<SoundClipTest> testList;
};
