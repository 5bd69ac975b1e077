#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Button;
class Fields;
class InputField;
class SceneObject;
class Text;

// Small screens for trying the two-device code by hand. None is used by the game's scenes; each acts only where a
// scene places it, and those that tell the players apart read the older room layer's socket.

// A chat box: what is typed is written below as this device's own line.
class TalkRoom : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void ReceiveP1() {}
    void ReceiveP2() {}

    // Appends the line for this device's player, if it has a role and the text is not empty.
    void Say(const std::string& text);

    Ref<InputField> input;
    Ref<Text> info;
};

// A broadcast test: it sends "127.0.0.1" to the whole network at port 9050, and its button starts a receiver that logs
// what it hears until it hears something.
class TestUdp : public Component {
public:
    static constexpr int Port = 9050;

    void Bind(Fields& f) override;
    void Start() override;
    void OnDestroy() override;
    void StartReceiver();

    Ref<Button> receiveButton;
    bool ifClick = false;
    // What the receiver heard; empty until then.
    std::string Heard() const;

private:
    void Send();
    void Receive();

    std::atomic<bool> keepGoing = false;
    std::atomic<bool> heard = false;
    std::thread sender, receiver;
    mutable std::mutex heardLock;
    std::string heardText;
};

// Two markers, each steered with the arrow keys by its own device's player.
class TestScreenMover : public Component {
public:
    static constexpr float Speed = 0.1f;

    void Bind(Fields& f) override;
    void Update() override;
    void SendP1() {}
    void SendP2() {}
    void ReceiveP1() {}
    void ReceiveP2() {}

    Ref<SceneObject> p1, p2;
    Vec2 firstMove, secondMove;
    float speed = 0;
};

// An empty input test.
class TestInput : public Component {};
