/*
 * Drives small trial screens: a chat box that echoes typed lines, a UDP broadcast sender with a
 * receiver, and two markers moved by the arrow keys. The chat box and the markers ask Role which
 * player this device is and do nothing without one. The broadcast test does its socket work on two
 * threads of its own; `keepGoing` tells both to end, and `heardLock` guards the text that the
 * receiver leaves for Heard.
 */
#include "net/test_screens/network_test_screens.h"

#include <chrono>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/net/transport.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/widget.h"
#include "game/text/text_manager.h"
#include "net/udp/udp_socket.h"

REGISTER_COMPONENT(TalkRoom);
REGISTER_COMPONENT(TestUdp);
REGISTER_COMPONENT(TestScreenMover);
REGISTER_COMPONENT(TestInput);

namespace {

using namespace std::chrono_literals;

// With no socket instance the answer is none, which the callers take as a reason to do nothing.
Player_type Role() { return UdpSocket::Instance() ? UdpSocket::Instance()->currentPlayer : Player_type::none; }

}  // namespace

// -- Chat box

void TalkRoom::Bind(Fields& f) { f("input", input)("info", info); }

void TalkRoom::Start() {
    if (input) input->onEndEdit.Add(this, &TalkRoom::Say);
}

// Nothing is sent from here: the line is added to the text already shown, and its newline lets the
// next one start below.
void TalkRoom::Say(const std::string& text) {
    if (text.empty() || !info) return;
    if (Role() == Player_type::none) return;
    info->SetText(info->GetText() + TextManager::GetUIText("talkRoom-you") + text + "\n");
}

// -- Broadcast test

void TestUdp::Bind(Fields& f) { f("btnl", receiveButton); }

void TestUdp::Start() {
    // Set before the thread starts, or Send could find it false and leave its loop at once.
    keepGoing = true;
    sender = std::thread(&TestUdp::Send, this);
    if (receiveButton) receiveButton->onClick.Add(this, &TestUdp::StartReceiver);
}

// The flag must fall before the joins, or they would wait for a sender that never ends. Both
// threads use this object, and destroying a std::thread that is still joinable ends the process.
// The receiver is joinable only if the button was clicked.
void TestUdp::OnDestroy() {
    keepGoing = false;
    if (sender.joinable()) sender.join();
    if (receiver.joinable()) receiver.join();
}

void TestUdp::StartReceiver() {
    // Later clicks are ignored, as assigning to a thread that is still joinable would end the
    // process.
    if (ifClick) return;
    ifClick = true;
    receiver = std::thread(&TestUdp::Receive, this);
}

std::string TestUdp::Heard() const {
    std::lock_guard lock(heardLock);
    return heardText;
}

// Ten times a second while the screen stands, so as not to flood the network.
void TestUdp::Send() {
    const std::unique_ptr<DatagramSocket> socket = DatagramSocket::Open(0);
    if (!socket) return Log::Warning("the broadcast test sends nothing: no socket opens");
    while (keepGoing) {
        socket->Send({"255.255.255.255", Port, "127.0.0.1"});
        std::this_thread::sleep_for(100ms);
    }
}

void TestUdp::Receive() {
    const std::unique_ptr<DatagramSocket> socket = DatagramSocket::Open(Port);
    if (!socket) return Log::Warning("the broadcast test hears nothing: port {} is in use", Port);
    while (keepGoing) {
        const std::optional<DatagramSocket::Datagram> datagram = socket->Receive();
        if (!datagram) {
            // An empty result means a short nap and another look at `keepGoing`, so OnDestroy is
            // not held up by a silent network.
            std::this_thread::sleep_for(10ms);
            continue;
        }
        std::string text;
        for (const char c : datagram->bytes.substr(0, 1024)) text.push_back(static_cast<uint8_t>(c) < 128 ? c : '?');
        Log::Info("{}", text);
        // An empty datagram does not count as heard. The first one with text ends the thread.
        if (text.empty()) continue;
        std::lock_guard lock(heardLock);
        heardText = text;
        return;
    }
}

// -- Two markers

void TestScreenMover::Bind(Fields& f) { f("p1", p1)("p2", p2)("speed", speed); }

void TestScreenMover::Update() {
    const Player_type role = Role();
    if (role == Player_type::none) return;
    Vec2 direction;
    // One direction at a time: up wins over down, then left, then right, so there are no
    // diagonals.
    if (Keyboard::IsHeld(KeyCode::UpArrow))
        direction = Vec2(0, 1);
    else if (Keyboard::IsHeld(KeyCode::DownArrow))
        direction = Vec2(0, -1);
    else if (Keyboard::IsHeld(KeyCode::LeftArrow))
        direction = Vec2(-1, 0);
    else if (Keyboard::IsHeld(KeyCode::RightArrow))
        direction = Vec2(1, 0);
    if (direction == Vec2()) return;
    // Replaces the value bound from the scene, so a held key moves the marker by 0.1 in each
    // Update.
    speed = Speed;
    const bool first = role == Player_type::p1;
    Log::Info("{}", first ? "Moving P1" : "Moving P2");
    (first ? firstMove : secondMove) = direction;
    const Ref<SceneObject>& marker = first ? p1 : p2;
    if (marker) marker->Translate(direction * speed);
}
