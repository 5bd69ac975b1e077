#pragma once

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Fields;
class Image;

NAMED_ENUM(Player_type, none, p1, p2);

// The older room layer's socket: its one instance says which side this device plays, p1 hosting and p2 joining. Game
// code that speaks through that layer acts only while an instance exists; the screens that open one are still to
// come, so until then single play and the newer rooms never take those branches.
class UdpSocket : public Component {
public:
    static Ref<UdpSocket> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;

    Player_type currentPlayer = Player_type::p1;
    bool ifP1Ok = false, ifP2Ok = false;

private:
    static inline Ref<UdpSocket> instance;

    Ref<Image> mask;
};
