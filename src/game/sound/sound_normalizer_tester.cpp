/*
 * Polls the test list each frame and clears a trigger as it reads it, even if the sound is
 * refused.
 */
#include "game/sound/sound_normalizer_tester.h"

#include "engine/scene/component.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(SoundNormalizerTester);

void SoundNormalizerTester::Update() {
    for (SoundClipTest& test : testList) {
        if (std::exchange(test.playSound, false)) Sounds::PlayAudio(test.soundName, 1.0f, false, test.volume);
    }
}
