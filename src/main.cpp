#include <random>

#include "engine/base/random.h"
#include "engine/platform/application.h"
#include "engine/scene/scenes.h"

int main() {
    // Each launch begins its runs from a seed of its own; playtest and the tests give theirs.
    std::random_device entropy;
    Random::Seed(uint64_t{entropy()} << 32 | entropy());
    return RunApplication("Quorvane", [] { Scenes::Load("InitialLoad"); });
}
