// The commands that stand in for the player's hands. Each runs the frame that shows it; a tap also runs the frame of
// its release.

#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pointer_events.h"
#include "game/flow/party.h"
#include "game/roster.h"
#include "input/input_controller.h"
#include "player/player.h"
#include "playtest/bot/bot.h"
#include "playtest/script.h"

namespace {

NAMED_ENUM(Stroke, down, up, tap);
NAMED_ENUM(FingerStroke, down, move, up);

// A number that scripts have no reason to use.
constexpr int clickingFinger = 1000;

void Perform(Stroke stroke, const std::function<void(bool down)>& set) {
    set(stroke != Stroke::up);
    Script::RunFrames(1);
    if (stroke == Stroke::tap) Perform(Stroke::up, set);
}

Vec2 ReadScreenPosition(Words& words) {
    const Vec2 share = words.Pair();
    return Vec2(share.x, 1 - share.y) * Screen::Size();
}

}  // namespace

PLAYTEST_COMMAND("key") {
    const auto stroke = words.Enum<Stroke>();
    const auto key = words.Enum<KeyCode>();
    Perform(stroke, [&](bool down) { InputFeed::SetKey(key, down); });
}

// type TEXT: into the input field that is being edited.
PLAYTEST_COMMAND("type") {
    InputFeed::Type(words.Rest());
    Script::RunFrames(1);
}

// pad [2] ...: the first virtual gamepad, or the second player's.
PLAYTEST_COMMAND("pad") {
    const bool second = words.Accept("2");
    const auto pad = [second]() -> InputDevice& { return second ? SecondPad() : InputFeed::VirtualPad(); };
    if (words.Accept("unplug")) {
        if (second && !PluggedSecondPad()) throw ScriptFailure("the second pad is not plugged in");
        InputFeed::Unplug(pad());
        return Script::RunFrames(1);
    }
    if (words.Accept("plug")) {
        pad();
        return Script::RunFrames(1);
    }
    if (words.Accept("stick")) {
        pad().SetLeftStick(words.Pair());
        return Script::RunFrames(1);
    }
    const auto stroke = words.Enum<Stroke>();
    const auto control = words.Enum<ControlType>();
    Perform(stroke, [&](bool down) { pad().SetButton(control, down); });
}

// A second player joins on this device, on a gamepad of its own that `pad 2` drives. With `start`, by holding Start
// on it, as a person would in the plaza or at home.
PLAYTEST_COMMAND("second-player") {
    const Ref<Player> first = Roster::ActivePlayer(0);
    const bool kept = first && IsKeptFromHarm(*first->health);
    if (words.Accept("start")) {
        SecondPad().SetButton(ControlType::Start, true);
        Script::RunFrames(Math::CeilToInt(InputController::joinHoldSeconds * 60) + 2);
        SecondPad().SetButton(ControlType::Start, false);
        Script::RunFrames(1);
        if (Roster::activePlayers.size() < 2) throw ScriptFailure("no second player joined");
    } else {
        Party::Join(&SecondPad());
        Script::RunFrames(1);
    }
    // Kept from harm as the first player is.
    if (Player* second = Roster::ActivePlayer(1); second && kept) KeepFromHarm(*second->health, true);
}

PLAYTEST_COMMAND("touch") {
    const auto stroke = words.Enum<FingerStroke>();
    const int finger = words.Int();
    if (stroke != FingerStroke::up || !words.AtEnd()) InputFeed::Touch(finger, ReadScreenPosition(words));
    if (stroke == FingerStroke::up) InputFeed::Lift(finger);
    Script::RunFrames(1);
}

PLAYTEST_COMMAND("mouse") {
    InputFeed::MoveMouse(ReadScreenPosition(words));
    Script::RunFrames(1);
}

PLAYTEST_COMMAND("wheel") {
    InputFeed::TurnWheel(words.Float());
    Script::RunFrames(1);
}

PLAYTEST_COMMAND("click") {
    const Ref<SceneObject> object = Script::RequireObject(words.Word());
    const Vec2 position = Interface::ScreenCenterOf(*object);
    if (!Rect::FromCorners({}, Screen::Size()).Contains(position)) throw ScriptFailure("it is off the screen");
    const Ref<SceneObject> target = Interface::PressTargetAt(position);
    if (!target) throw ScriptFailure("nothing there takes a tap");
    if (target != Interface::PressTargetOf(*object)) throw ScriptFailure("{} would get the tap", target->Path());
    Perform(Stroke::tap,
            [&](bool down) { down ? InputFeed::Touch(clickingFinger, position) : InputFeed::Lift(clickingFinger); });
}
