// Two players that touch nothing but the virtual gamepad: one that tries to get on, and one that mashes.

#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/scene/scenes.h"
#include "playtest/bot/bot.h"
#include "playtest/script.h"

// bot N [sweep] [until PATH OP VALUE]: stops at the next scene, or once that holds. The whole state is dear to make,
// so the test is made a few times a second. With "sweep" it seeks out every foe before the way on.
PLAYTEST_COMMAND("bot") {
    constexpr int testEvery = 15;
    const int frames = words.Int();
    const bool sweeps = words.Accept("sweep");
    std::optional<Condition> goal;
    if (words.Accept("until")) goal.emplace(words);
    bool leftScene = false;
    Referable listener;
    Scenes::Loaded().Add(&listener, [&] { leftScene = true; });
    Bot bot(sweeps);
    int frame = 0;
    const auto reachedGoal = [&] { return goal && frame++ % testEvery == 0 && goal->Holds(); };
    const bool reached = Script::RunUntil([&] { return leftScene || reachedGoal() || (bot.Think(), false); }, frames);
    ReleasePad();
    bot.ReportStandingStill();
    if (goal && !reached) throw goal->Failure();
}

// mash N: N frames of random input.
PLAYTEST_COMMAND("mash") {
    using enum ControlType;
    constexpr ControlType buttons[] = {Action1, Action2, Action3, Action4, LeftBumper, RightBumper};
    Rng dice(Random::Looks().Next());
    for (int frames = words.Int(); frames > 0; --frames) {
        if (dice.Range(0, 20) == 0) InputFeed::VirtualPad().SetLeftStick(dice.InsideUnitCircle() * 1.5f);
        if (dice.Range(0, 3) == 0) InputFeed::VirtualPad().SetButton(dice.Pick(buttons), dice.Range(0, 2) == 0);
        Script::RunFrames(1);
    }
    ReleasePad();
}
