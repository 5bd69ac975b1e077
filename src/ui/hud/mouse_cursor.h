#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Canvas;
class Image;

// The game's mouse pointer: the system's, or the game's own picture, as the options choose. Either goes after 10 s
// without movement or clicks and returns at the next. Phones draw no picture.
class MouseCursor : public Component {
public:
    static constexpr float idleHideThreshold = 10;

    static Ref<MouseCursor> Instance() { return instance; }

    void Awake() override;
    void Update() override;
    void OnFocusChanged(bool focused) override;

    void Toggle(bool useCustom);
    void Hide();
    void Show();
    bool Hidden() const { return hidden; }
    bool CustomCursorDisabled() const { return customCursorDisabled; }
    float IdleCounter() const { return idleCounter; }

private:
    void RunIdleRule();

    static inline Ref<MouseCursor> instance;

    Ref<Image> cursorImage;
    Ref<Canvas> canvas;
    bool customCursorDisabled = true, hidden = false;
    float idleCounter = 0;
    Vec2 lastInputPos;
};

// Keeps the one interface event system through scene loads.
class ChaosEventSystem : public Component {
public:
    static Ref<ChaosEventSystem> Instance() { return instance; }
    void Awake() override;

private:
    static inline Ref<ChaosEventSystem> instance;
};
