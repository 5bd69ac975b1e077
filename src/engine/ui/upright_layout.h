#pragma once

#include <optional>

#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/layout.h"

class Fields;

// Another form for its object's Layout, and for the line of a StackLayout beside it, on a screen held upright: what a
// screen lays out side by side across the least size stands one above the other there. What it leaves out keeps the
// template's own; on a screen held across, all of it does.
//
//     UprightLayout: {at: [0, 84], size: [264, 24], horizontal: true}
class UprightLayout : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    // Where its form for the screen's shape now puts the object, from the anchor to the pivot: for code that moves it
    // from there and back.
    Vec2 FormAt() const;

    std::optional<Anchor> anchor;
    std::optional<Align> pivot;
    std::optional<Vec2> at, size;
    std::optional<bool> horizontal;

private:
    struct Form {
        Anchor anchor;
        Vec2 pivot, at, size;
        bool horizontal = false;
    };
    // Takes the form for the screen's shape, once it has changed.
    void Follow();

    Form across;
    std::optional<bool> upright;  // The form that it gave last.
};
