#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class Fields;
class Text;

// With two players on this machine, asks for a gamepad that was unplugged. The game stands still meanwhile, and
// the player whose pad it was reads nothing, until a pad is plugged in and given to it. The first player may also
// go on with the keys or the touch screen.
class PadLostNotice : public Component {
public:
    static Ref<PadLostNotice> Instance() { return instance; }
    bool IsShown() const { return panel->IsActiveSelf(); }

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    void Show(int playerID);
    void Hide();

    static inline Ref<PadLostNotice> instance;
    Ref<SceneObject> panel;
    Ref<Text> message;
    bool froze = false;  // The game was running when the pad went, so this notice holds it.
};
