#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Fields;
class SceneObject;
class Text;

// Tells the player on screen what befell the saved files (SaveNotices): each notice stands at the top for a while,
// one after the other, over any scene and the loading screen, while the game plays on. It stands where it hides
// nothing that a player needs: between the panels, money and corner map of play, or narrower and taller to fit
// there, or else below them; on the title, below the logo and clear of its buttons.
class SavedFilesNotice : public Component {
public:
    static Ref<SavedFilesNotice> Instance() { return instance; }
    // The text id of the notice on the screen; empty when none is.
    const std::string& Shown() const { return shown; }
    const Text& Message() const { return *message; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // What the notice keeps clear of on the screen as it stands, in screen pixels: on the title its logo, prompt and
    // buttons; elsewhere the interface of play at the screen's edges and the corner map.
    static std::vector<Rect> KeptInSight();
    // What the notice covers on the screen, in pixels, while one shows.
    std::optional<Rect> Area() const;
    // Where the panel stands, in screen pixels, on a screen of `screen` pixels at `scale` pixels to a unit, of
    // `sizes` in units, the widest first, as its text wraps at each width: at the top, centred, in the widest that
    // clears every one of `boxes` there, moved aside if it must; where none does, as high below them as clears them,
    // the widest of those that stand highest; at the top in the first size where nothing on the screen clears them.
    static Rect Place(std::span<const Rect> boxes, std::span<const Vec2> sizes, Vec2 screen, float scale);

    // Long enough to read the longest notice twice over.
    static constexpr float showFor = 12;

private:
    static inline Ref<SavedFilesNotice> instance;
    Ref<SceneObject> panel;
    Ref<Text> message;
    // The panel's size at each width tried, for the text that it shows (`sizesOf`) on a screen of this size.
    std::string sizesOf;
    Vec2 sizedFor;
    std::vector<Vec2> sizes;
    Vec2 fullSize;  // As the template makes it: the widest that it stands.
    std::deque<std::string> waiting;
    std::string shown;
    float shownFor = 0;
};
