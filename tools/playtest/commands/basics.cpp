// The commands that need nothing of the game: time, checks, pictures and looking around.

#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/platform/app_window.h"
#include "engine/platform/screenshot.h"
#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "playtest/script.h"

namespace {

void PrintTree(const SceneObject& object, int depth, int maxDepth) {
    std::vector<std::string> components;
    for (const Component* component : object.AllComponents()) components.push_back(component->ClassName());
    const Vec2 at = object.Position();
    std::cout << Format("{:{}}{}{} ({:.2f}, {:.2f}) {}\n", "", depth * 2, object.Name(),
                        object.IsActiveSelf() ? "" : " [off]", at.x, at.y, Join(components, " "));
    if (depth == maxDepth) return;
    for (const SceneObject* child : object.ChildList()) PrintTree(*child, depth + 1, maxDepth);
}

// The process's resident memory in whole megabytes, for soak runs that look for growth.
int ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<int>(resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024);
}

}  // namespace

PLAYTEST_STATE("0 engine") {
    state.Set("frame", Time::Frame());
    state.Set("scene", Scenes::Active());
}

// Kept apart from the frame and the scene, which scripts test far more often: these walk every object and read the
// process's figures.
PLAYTEST_STATE("0 engine counts") {
    state.Set("objects", Scenes::ObjectCount());
    state.Set("memory", ResidentMegabytes());
    state.Set("errors", Log::ErrorCount());
}

PLAYTEST_COMMAND("boot") {
    Scenes::Load("InitialLoad");
    Script::RunFrames(1);
}

PLAYTEST_COMMAND("wait") { Script::RunFrames(words.Int()); }

PLAYTEST_COMMAND("expect") {
    Condition condition(words);
    if (!condition.Holds()) throw condition.Failure();
}

PLAYTEST_COMMAND("until") {
    Condition condition(words);
    if (!Script::RunUntil([&] { return condition.Holds(); }, words.Bound())) throw condition.Failure();
}

// visible OBJECT [N], hidden OBJECT [N]: fails unless that is so within N frames (or "Ns", seconds).
PLAYTEST_COMMAND("visible") {
    const std::string path = words.Word();
    Script::RunUntil([&] { return Scenes::Find(path) != nullptr; }, words.AtEnd() ? Limit{} : words.Bound());
    Script::RequireObject(path);
}

PLAYTEST_COMMAND("hidden") {
    const std::string path = words.Word();
    if (!Script::RunUntil([&] { return !Scenes::Find(path); }, words.AtEnd() ? Limit{} : words.Bound()))
        throw ScriptFailure("it is still there");
}

// tell WORD, heard WORD N: the processes of one test, which share a working folder, wait on one another's steps. `tell`
// leaves a file WORD.told there; `heard` fails unless one is there within N frames, or within N seconds of real time
// written "Ns".
PLAYTEST_COMMAND("tell") {
    const std::string file = words.Word() + ".told";
    if (!std::ofstream(file)) throw ScriptFailure("cannot write {}", file);
}

PLAYTEST_COMMAND("heard") {
    const std::string file = words.Word() + ".told";
    if (!Script::RunUntil([&] { return std::filesystem::exists(file); }, words.Bound()))
        throw ScriptFailure("nobody has told of it");
}

PLAYTEST_COMMAND("allow-error") { Script::AllowError(words.Rest()); }

PLAYTEST_COMMAND("real-time") { Script::SetRealTime(!words.Accept("off")); }

PLAYTEST_COMMAND("state") { std::cout << Script::State().Json() << std::endl; }

PLAYTEST_COMMAND("shot") { Screenshot::Save(words.Word()); }

// screen WxH: the screen's size from here on, as a phone turned or a window resized gives it.
PLAYTEST_COMMAND("screen") {
    if (AppWindow::IsOpen()) throw ScriptFailure("the window keeps its own size");
    const auto [width, height] = words.ScreenSize();
    Screen::SetSize(width, height);
}

// tree [OBJECT]: that object and all under it, or else the roots.
PLAYTEST_COMMAND("tree") {
    if (!words.AtEnd()) return PrintTree(*Script::RequireObject(words.Word()), 0, -1);
    for (const Ref<SceneObject>& root : Scenes::Roots()) PrintTree(*root, 0, 0);
}

// place TEMPLATE X Y
PLAYTEST_COMMAND("place") {
    const std::string id = words.Word();
    Instantiate(id, {.position = words.Pair()});
}

// call OBJECT METHOD [ARGUMENT]
PLAYTEST_COMMAND("call") {
    const Ref<SceneObject> object = Script::RequireObject(words.Word());
    const std::string method = words.Word(), argument = words.Rest();
    if (!object->Call(method, Data::Parse(argument).value_or(argument))) throw ScriptFailure("it binds no such method");
}
