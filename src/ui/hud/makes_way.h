#pragma once

#include <optional>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class GraphicGroup;
class SceneObject;
class TouchControl;

// A part of the interface at the screen's edge that makes way for a teleporter or exit passing under it, so that the
// way stays in sight: the bar of arcana slots and its gear and map entries at the foot, the players' panels and the
// money at the top, the pause button and the button that brings the touch controls back at the right. The camera
// brings a way into sight across such a part in a few frames at a rush however it goes, as one that comes up from the
// foot of the screen in the bar's column, or a won exit room's portals back, in a row above the panels. The part goes
// out whole at once where a way meets it, and fades out quickly where one heads in under it at a rush, seen so in two
// frames running, unless the camera carries it round the interface; once a way has met it, it comes back within a
// second of the last meeting. Where one headed in and was carried aside without meeting it, it comes back as quickly
// as it went, at once where the way was carried out of a rush's reach or no move of the camera's is due to bring it
// under. The corner map makes way by the same rule (`MakesWay::Watch`).
// By that rule it also makes way for what a player may take that lies under it, a relic or arcana on the floor, in
// flight or landed, or the wares and prices of the store that a shopper stands at: the camera does not keep those
// clear of the interface, and a drop may fly up under a panel and lie there for as long as the view holds; and for the
// card of words of the stand that a shopper stands at, where it lies over the part, drawn over it. So do the on-screen
// buttons of a touch screen.
// The camera keeps clear of the part's place all the while, as of the part itself, so that its moves are the same
// whether the part shows or not and the part comes back over nobody. A part fades by its group's alpha, and is then
// reckoned as shown only as far as it shows (`ClearOfHud::Reckoned::asKept` for its place); or, `byTint`, by its
// group's tint, and then everything reckons it where it stands, as what is laid out against a panel must. An
// on-screen button (a `TouchControl`) fades its pictures as they are drawn, and takes touches all the while: the
// colours that the game gives them stay as given, and the camera reckons its disc where it stands.
class MakesWay : public Component {
public:
    void Bind(Fields& f) override { f("byTint", byTint); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // How much of the part shows, from 0 to 1.
    float Shown() const { return shown; }
    // Where it stands on the screen, in pixels, shown or not; none while it is put away.
    std::optional<Rect> Place() const;
    bool ByTint() const { return byTint; }
    // Whether it is an on-screen button, whose place is the square round its disc.
    bool IsButton() const { return static_cast<bool>(control); }

    // How long it takes to fade out and to come back, and how long it waits after the last way that met it, or that
    // headed in and stands within a rush's reach, in real seconds; after one that headed in and was carried out of
    // that reach, it waits for `headingGap`, so that a way that heads in once more a frame later does not make it
    // blink.
    static constexpr float fadeOutSeconds = 0.06f, fadeInSeconds = 0.25f, waitSeconds = 0.3f, headingGap = 0.025f;
    // How many frames ahead it looks along the path of a way that crosses the screen at least this fast, in units of a
    // view of the camera's own size a second: half as fast again as the camera pans, and about two thirds of its rush.
    static constexpr int framesAhead = 5;
    static constexpr float leastSpeed = 24;

    // What a part makes way for, in world units: each teleporter or exit by the body that the camera keeps clear, and
    // each thing to take by where its pictures stand. A teleporter or exit meets a part wherever the two meet; a thing
    // to take only once it is hidden enough to matter, its middle or `share` of it under the part, and not for the
    // corner of a card that the part's end reaches over.
    struct Passer {
        Ref<SceneObject> object;
        Rect body;
        float share = 0;

        bool HiddenUnder(const Rect& drawn, const Rect& part) const;
    };
    static constexpr float hiddenShare = 0.4f;
    static std::vector<Passer> MakesWayFor();

    // What a part that makes way carries from frame to frame, and the rule by which it fades.
    class Watch {
    public:
        // How much of a part shows in this frame that showed `shown` in the last, where it stands at `place` on a
        // canvas over the screen, shown or not (in pixels; none while it is put away), each way drawn where the camera
        // has taken it for the frame.
        float Next(float shown, const std::optional<Rect>& place);
        void Reset();

    private:
        // Where a way, or a thing to take, was drawn in the last frame, in screen pixels, and whether it headed in
        // under the part then.
        struct Seen {
            Ref<SceneObject> way;
            Rect drawn;
            bool headedIn = false;
        };
        std::vector<Seen> seen;
        float sinceMet = waitSeconds, sinceHeading = headingGap;
        // Since a way stood within a rush's reach of the part that the camera was about to carry across, or on
        // towards it: one frame's plan that carries none there, as the camera turns a corner of its way round, is no
        // sign that none comes.
        float sinceDue = headingGap;
        // Whether a way has met the part since it last showed whole.
        bool metSinceWhole = false;
    };

    // What the interface shows at the screen's edges, as `ClearOfHud::EdgeBoxes`, less the parts that fade by their
    // tint and have faded out whole.
    static std::vector<Rect> ShownEdgeBoxes();
    // Draws the on-screen buttons that have made way as faded as they are, once the frame's updates are done; and
    // gives their pictures back the colours that the game gave them, before the next frame's.
    static void FadeButtons();
    static void UnfadeButtons();

private:
    void ShowAt(float now);

    static inline std::vector<MakesWay*> parts;  // those enabled

    bool byTint = false;
    std::vector<Ref<GraphicGroup>> groups;  // its own, or for a part without one, those below it
    Ref<TouchControl> control;              // where it is an on-screen button
    float shown = 1;
    Watch watch;
};
