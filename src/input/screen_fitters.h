#pragma once

#include "engine/scene/component.h"

class Fields;
class Layout;

// The base of the pieces that keep an interface rectangle clear of a phone's screen notch.
class NotchFitter : public Component {
public:
    void Awake() override;

    // Whether this is one of the phones whose screen has a notch.
    static bool FlagExternScreen();
    static bool FlagExternScreen(std::string_view deviceModel);

protected:
    Layout* rect = nullptr;
};

// Moves or shrinks its rectangle by the size of the notch: `width` across, `height` down from the top.
class SafeAreaFitter : public NotchFitter {
public:
    void Bind(Fields& f) override;

    // Takes `widthOffset` off both sides and `heightOffset` off the top.
    void OverallChange(float widthOffset, float heightOffset);
    // With a notch, shifts it across by `givenOffset`, and unless it is fixed by half the notch's width to one side.
    void CameraMiniMapDrag(float givenOffset);
    // With a notch, gives it half the notch's height and `offset` more, either as height or as a shift away from it.
    void DragScreen();

    float width = 0, height = 0;
    float offset = 0;
    float isLeft = 1;  // -1 to the other side.
    bool isFixed = false;
    bool drag = false;
};

// The same for a canvas that sits in a corner of the screen.
class IOSCornerCanvas : public NotchFitter {};
