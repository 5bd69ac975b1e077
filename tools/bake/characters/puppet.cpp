/*
 * Draws a posed figure as one sprite, together with the places of its head and hands. DrawFigure
 * picks the side to draw, lets a Puppet draw it and mirrors the result if the figure faces left.
 * The Puppet's constructor fixes hips, collar and chin, and the other joints are worked out from
 * these and the pose when they are asked for. Parts then go onto the shared Stage from back to
 * front, where the later ones cover the earlier. Roll, outline, smear and sparks follow in that
 * order, since each works on the pixels already there.
 */
#include "bake/characters/puppet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bake/characters/figure.h"
#include "bake/characters/pose.h"
#include "bake/characters/stage.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"

namespace bake {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
// An arm of length 8 doubles the reaches of a pose.
constexpr float standardLimb = 4;  // the length that poses are written for
constexpr float mainSide = 1, offSide = -1;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

Point Rounded(Point point) { return {std::round(point.x), std::round(point.y)}; }

// Draws one frame: finds the joints for a pose, then hangs the parts on them, back to front.
// The Right view is a three-quarter one, with the main hand leading on the far side.
class Puppet {
public:
    Puppet(const Figure& figure, const Keyframe& keyframe, View view)
        : figure(figure), pose(keyframe.pose), time(keyframe.time), view(view), stage(figure.legend) {
        // Hips, collar and chin must be set in this order, as each builds on the one before. With
        // y downward from the ground, legs of length 4 put resting hips at y -4.
        const Point shift = Project(pose.hips * ArmScale(), bodyDepth);
        hips = Rounded({shift.x, shift.y - figure.leg.length - pose.lift});
        // One row is kept however large the squash, so that the torso cannot turn inside out.
        torsoHeight = std::max(1.0f, float(figure.torso.Picture(view).Height()) - pose.squash);
        // Leaning away from the viewer or towards them shows as a lowered head.
        const float bow =
            view == View::Right ? std::abs(pose.lean) * 0.25f : pose.lean * (view == View::Down ? 0.4f : 0.2f);
        collar = Rounded(hips + Point{view == View::Right ? pose.lean * ArmScale() : 0, bow - torsoHeight});
        chin = Rounded(collar + Project(pose.head, bodyDepth) + Point{0, figure.neck});
    }

    // Rolling comes before the outline, so that the ink follows the turned shape. Smear and sparks
    // come after it and so get no ink. A figure that hides "all" still reports its anchors.
    PosedFrame Draw() {
        if (!pose.Hides("all")) {
            DrawBody();
            if (pose.roll != 0) stage.Roll(pose.roll);
            stage.Outline();
            if (pose.smear) DrawSmear();
            for (const std::string& spot : pose.sparks)
                DrawSpark(spot == "tip" ? WeaponTip() : Hand(spot == "main" ? mainSide : offSide));
        }
        return {stage.Finish(), Crown(), Hand(mainSide), Hand(offSide)};
    }

private:
    // How much of a step forward shows in the Down and Up views.
    static constexpr float bodyDepth = 0.35f, handDepth = 0.7f;

    float ArmScale() const { return figure.arm.length / standardLimb; }
    // The root keeps long legs from taking huge strides: length 9 scales a step by 1.5, not by
    // 2.25.
    float LegScale() const { return std::sqrt(figure.leg.length / standardLimb); }

    // Turns a reach into an offset on the stage, y downward. Side 1, forward 2 and up 3 at depth
    // 0.7 give (2.8, -3) from the Right, (1, -1.6) from Down and (-1, -4.4) from Up: what comes
    // towards the viewer sinks, what goes away rises.
    Point Project(Reach reach, float depth, float sideInProfile = 0.8f) const {
        if (view == View::Right) return {reach.forward + reach.side * sideInProfile, -reach.up};
        const float facing = view == View::Down ? 1 : -1;
        // A wind-up reaches far back to clear the head in profile; from here that would look like a stretched arm.
        if (reach.forward < 0) depth = std::min(depth, bodyDepth);
        return {reach.side * facing, reach.forward * depth * facing - reach.up};
    }

    // In a pose, side counts away from the body for either hand. Here it is made to count towards
    // the main hand, as Project and LayerOf need it.
    Reach HandReach(float side) const {
        const Reach reach = (side == mainSide ? pose.main : pose.off) * ArmScale();
        return {reach.side * side, reach.forward, reach.up};
    }

    Point ShoulderAtRest(float side) const {
        return collar + Point{0, figure.neck + 1} + Project({figure.arm.spread * side, 0, 0}, handDepth);
    }

    // The shoulder follows a long reach, as the chest twists.
    Point Shoulder(float side) const {
        // Hand measures from the shoulder at rest, so the twist moves only the upper end of the
        // arm. A forward reach of 4 shifts it by one pixel.
        const float twist = view == View::Right ? HandReach(side).forward * 0.25f : 0;
        return ShoulderAtRest(side) + Point{twist, 0};
    }

    Point Hand(float side) const {
        const Point hand = Rounded(ShoulderAtRest(side) + Project(HandReach(side), handDepth));
        // Only in profile does y alone tell the height. From the front, a hand held forward is
        // drawn lower without being nearer to the floor.
        return view == View::Right ? Point{hand.x, std::min(hand.y, -1.0f)} : hand;  // never through the floor
    }
    Point Crown() const { return chin + Point{0, -float(figure.head.Picture(view).Height())}; }

    // Measured from the ground and not from the hips, so that sinking hips leave the feet where
    // they are and bend the knees instead.
    Point Foot(float side) const {
        const Reach step = (side == mainSide ? pose.mainFoot : pose.offFoot) * LegScale();
        const float depth = step.forward > 2 * figure.leg.length ? handDepth : bodyDepth;  // a kick, not a step
        return Rounded(
            Project({(figure.leg.spread + step.side) * side, step.forward, step.up + pose.lift}, depth, 0.4f));
    }

    // Clockwise from straight up, in steps that keep the lines of a blade clean.
    float WeaponAngle() const {
        constexpr float step = 22.5f;
        const Point aim = Project(pose.aim, 1);
        // With y negated, 0 is straight up and 90 points right. In profile an aim of forward 2, up
        // 1 is 63.4 degrees and snaps to 67.5.
        return std::round(std::atan2(aim.x, -aim.y) * 180 / pi / step) * step;
    }

    // The rows above the grip: a pin at 0.75 of a picture 12 high gives 9. A hidden or missing
    // weapon counts as 0, which puts the tip at the hand and makes DrawSmear sweep an empty hand.
    float WeaponLength() const {
        return pose.Hides("weapon") ? 0 : figure.weapon.pin.y * float(figure.weapon.Picture(view).Height());
    }

    Point WeaponTip() const {
        const float angle = WeaponAngle() * pi / 180, length = std::max(0.0f, WeaponLength() - 1);
        return Hand(mainSide) + Point{std::sin(angle) * length, -std::cos(angle) * length};
    }

    enum class ArmLayer { BehindBody, BeforeTorso, BeforeHead };

    // Gives an arm exactly one layer, so that the three calls of DrawArms draw it once. From
    // behind, the body covers an arm unless it reaches back by more than 2.
    ArmLayer LayerOf(float side) const {
        const Reach reach = HandReach(side);
        if (view == View::Up) return reach.forward < -2 ? ArmLayer::BeforeHead : ArmLayer::BehindBody;
        // In profile the main arm is on the far side, and comes out in front only when it crosses
        // the body by 2 or more.
        if (view == View::Down ? reach.forward < -1.5f : side == mainSide && reach.side > -2)
            return ArmLayer::BehindBody;
        return reach.up > -1 || reach.forward > 2 ? ArmLayer::BeforeHead : ArmLayer::BeforeTorso;
    }

    Point Shifted(const Part& part, Point joint) const {
        return joint + Point{view == View::Right ? part.forward : 0, -part.up};
    }

    void Place(const Part& part, Point joint) {
        if (part.Exists()) stage.Place(part.Picture(view), part.pin, Shifted(part, joint));
    }

    void DrawBody() {
        const bool fromBehind = view == View::Up;
        // Cape, pack and tail are on the figure's back: first and hence covered from the front or
        // the side, on top from behind.
        if (!fromBehind) {
            DrawTail();
            DrawCape();
            Place(figure.pack, collar);
        }
        DrawArms(ArmLayer::BehindBody);
        // The far leg goes first in profile, so that the near one covers it.
        DrawLeg(view == View::Right ? mainSide : offSide);
        DrawLeg(view == View::Right ? offSide : mainSide);
        DrawSkirt();
        DrawTorso();
        if (fromBehind) {
            DrawCape();
            Place(figure.pack, collar);
        }
        DrawArms(ArmLayer::BeforeTorso);
        DrawHead();
        if (fromBehind) DrawTail();
        DrawArms(ArmLayer::BeforeHead);
    }

    // A leg with length to spare bends: forward in profile, otherwise outward.
    Point Knee(Point hip, Point ankle, float side) const {
        const Point span{ankle.x - hip.x, ankle.y - hip.y}, middle{hip.x + span.x / 2, hip.y + span.y / 2};
        // Hips at rest are a leg's length up and the ankle is one pixel up, so a standing leg
        // measures length - 1 and stays straight.
        const float distance = std::hypot(span.x, span.y), length = figure.leg.length - 1;
        if (distance >= length || distance == 0) return middle;
        const float way = view == View::Right ? 1 : Project({side * 0.5f, 0, 0}, 0).x;
        // Half the missing height of a triangle whose two halves make up the leg. With 5 pixels of
        // leg over a distance of 3, the knee stands 2 off the middle: 1.5 and 2 make a half of
        // 2.5. From the front or the back it shows at half that.
        const float bulge = std::sqrt(length * length - distance * distance) / 2 / distance * way;
        return {middle.x + span.y * bulge, std::min(middle.y - span.x * bulge, -2.0f)};
    }

    void DrawLeg(float side) {
        const Point hip = hips + Project({figure.leg.spread * side, 0, 0}, bodyDepth, 0.6f);
        const Point foot = Foot(side);
        const Point ankle = foot + Point{0, -1};
        stage.DrawLimb(figure.leg, {hip, Knee(hip, ankle, side), ankle});
        Place(figure.boot, foot);
    }

    void DrawTorso() {
        if (!figure.torso.Exists()) return;
        const float height = float(figure.torso.Picture(view).Height());
        // Slants and squeezes the torso until its top meets the collar, while the pinned row stays
        // on the hips. With 8 rows and a collar 2 ahead and 6 up, the point (0, -8) lands on (2,
        // -6).
        stage.PlaceBent(figure.torso.Picture(view), figure.torso.pin, Shifted(figure.torso, hips), [&](Point point) {
            return Point{point.x - (collar.x - hips.x) * point.y / height, point.y * (hips.y - collar.y) / height};
        });
    }

    void DrawHead() {
        // A copy, since a mood recolours it and the figure serves other frames too. A pixel
        // changes once at most, so pairs do not chain, and a mood without an entry leaves the head
        // as it is.
        Image head = figure.head.Picture(view);
        if (const auto mood = figure.moods.find(pose.mood); mood != figure.moods.end())
            for (Rgba& pixel : head.Pixels()) {
                const auto change = std::ranges::find(mood->second, pixel, &std::pair<Rgba, Rgba>::first);
                if (change != mood->second.end()) pixel = change->second;
            }
        if (view != View::Up) DrawPlume();
        stage.Place(head, figure.head.pin, Shifted(figure.head, chin));
        Place(figure.hat, Crown());
        if (view == View::Up) DrawPlume();
    }

    // Flames and feathers stand on the crown, flicker, and bend away from the wind.
    void DrawPlume() {
        const Part& plume = figure.plume;
        if (!plume.Exists()) return;
        const float height = float(plume.Picture(view).Height());
        const float bend = view == View::Right ? pose.wind * height * 0.5f : 0;
        stage.PlaceBent(plume.Picture(view), plume.pin, Shifted(plume, Crown()), [&](Point point) {
            const float along = std::clamp(-point.y / height, 0.0f, 1.0f);
            // The flame makes two whole waves per clip, so time 1 would look like time 0 and a
            // loop has no jump.
            const float flicker = std::sin((time * 2 - along) * 2 * pi);
            // The bend grows with the square of the height: at full wind a plume of 8 rows trails
            // by 4 at its tip but by 1 halfway up.
            return Point{point.x + along * (flicker * 1.3f - bend * along), point.y};
        });
    }

    void DrawArms(ArmLayer layer) {
        if (pose.Hides("arms")) return;
        for (float side : {mainSide, offSide}) {
            if (LayerOf(side) != layer) continue;
            stage.DrawLimb(figure.arm, {Shoulder(side), Hand(side)});
            if (figure.pauldron.Exists()) {
                const Image& pauldron = figure.pauldron.Picture(view);
                // The picture is drawn for a shoulder left of the collar. Asking for the place at
                // rest keeps the twist from flipping it.
                const bool onLeft = ShoulderAtRest(side).x < collar.x;
                stage.Place(onLeft ? pauldron : pauldron.FlippedX(), figure.pauldron.pin,
                            Shifted(figure.pauldron, Shoulder(side)));
            }
            // The weapon goes before the hand, so that the hand covers the grip.
            if (side == mainSide && figure.weapon.Exists() && !pose.Hides("weapon"))
                stage.PlaceTurned(figure.weapon.Picture(view), figure.weapon.pin, Hand(side), WeaponAngle());
            Place(figure.hand, Hand(side));
            if (side == offSide && !pose.Hides("offhand")) Place(figure.offhand, Hand(side));
        }
    }

    // Cloth hangs from its top edge. In profile it swings out behind; from the front or the back it billows and rises.
    void DrawCloth(const Part& part, Point joint, float wind, float stretch = 1) {
        if (!part.Exists()) return;
        const float length = float(part.Picture(view).Height());
        stage.PlaceBent(part.Picture(view), part.pin, Shifted(part, joint), [&](Point point) {
            // Clamped because PlaceBent also bends samples from just outside the picture.
            const float along = std::clamp(point.y / length, 0.0f, 1.0f), drop = point.y * stretch;
            const float ripple = pose.flutter * along * std::sin((time * 2 - along * 0.5f) * 2 * pi);
            if (view != View::Right) {
                const float billow = std::abs(wind) * along;
                // In full wind the hem seen from Down spreads to 1.35 times its width and rises to
                // 0.55 of its drop. The sign of the wind does not matter here.
                const float rise = billow * (view == View::Down ? 0.45f : 0.15f);
                return Point{point.x * (1 + billow * 0.35f) + ripple, drop * (1 - rise) + ripple * point.x * 0.15f};
            }
            // Angles in radians: a wind of 1 swings the hem by 1.05, about 60 degrees. The tilt
            // starts at zero and catches up with the swing halfway down, which keeps the top edge
            // level on its joint.
            const float swing = wind * (0.8f + 0.25f * along) + ripple * 0.14f,
                        tilt = swing * std::min(1.0f, along * 2);
            const float out = drop * (1 + std::abs(wind) * 0.25f);
            return Point{point.x * std::cos(tilt) - out * std::sin(swing),
                         point.x * std::sin(tilt) + out * std::cos(swing)};
        });
    }

    void DrawCape() { DrawCloth(figure.cape, collar + Point{0, figure.neck - 1}, pose.wind); }
    void DrawTail() { DrawCloth(figure.tail, Crown(), pose.wind); }

    // A robe is heavier than a cape, and folds up when the hips sink.
    void DrawSkirt() {
        // The lift is taken out, so that a leap does not count as longer legs. Hips at y -3 over
        // legs of 4 fold the cloth to 0.75; it never goes below 0.4.
        const float clearance = (-hips.y - pose.lift) / figure.leg.length;
        DrawCloth(figure.skirt, hips, pose.wind * 0.4f, std::clamp(clearance, 0.4f, 1.0f));
    }

    // A crescent along the path that the hand, the weapon or the foot has just taken, thickest where it is now.
    void DrawSmear() {
        constexpr int steps = 120;
        const bool kick = pose.smearOf == "foot", armed = pose.smearOf == "main" && WeaponLength() > 0;
        const float side = pose.smearOf == "off" ? offSide : mainSide;
        const Point centre =
            (kick ? hips + Point{0, -2} : collar + Point{0, figure.neck}) + Project({0, armed ? 0.0f : 3.0f, 0}, 1);
        const Reach from = pose.smear->Normalized();
        const Reach to = (armed ? pose.aim : Reach{-0.6f * side, 1, 0}).Normalized();
        // The middle of a curve from the old direction to the new one. If the two are opposite
        // they cancel out, and the upward share still gives the sweep a way round.
        const Reach through = (from + to + Reach{0, 0.5f, 0}).Normalized() * 1.4f;
        const float radius = armed ? 8 * ArmScale() + WeaponLength() : 12 * ArmScale();
        // Runs from the newest end back to the oldest. Glow is told to stay behind, so the first
        // colour on a pixel remains and the dim tail cannot cover the bright front.
        for (int step = steps; step >= 0; step--) {
            const float t = float(step) / steps, thickness = radius * 0.34f * t;
            const Reach way = (from * ((1 - t) * (1 - t)) + through * (2 * t * (1 - t)) + to * (t * t)).Normalized();
            for (float inset = 0; inset <= thickness; inset += 0.4f) {
                // The core lies along the outer rim; the inner quarter and the first 35 percent of
                // the path are plain edge. `magic` must hold three tones.
                const size_t tone = t < 0.35f || inset > thickness * 0.75f  ? 0
                                    : t < 0.6f || inset > thickness * 0.45f ? 1
                                                                            : 2;
                const Reach spot = way * (radius - inset);
                // In profile the sweep is tipped towards the viewer, or a level swing would be a mere line.
                const Point tipped{0, view == View::Right ? -spot.side * 0.5f : 0};
                stage.Glow(centre + Project(spot, 1, 0.3f) + tipped, figure.magic[tone], true);
            }
        }
    }

    // The four-pointed glint that announces an attack.
    void DrawSpark(Point at) {
        constexpr int rayLength = 3;
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f}) stage.Glow(at + Point{x, y}, figure.magic[0], false);
        for (int step = -rayLength; step <= rayLength; step++) {
            const Rgba tone = figure.magic[std::abs(step) < rayLength ? 2 : 1];
            stage.Glow(at + Point{float(step), 0}, tone, false);
            stage.Glow(at + Point{0, float(step)}, tone, false);
        }
    }

    // Figure and pose are only referred to, so the figure and the keyframe must outlive the
    // puppet.
    const Figure& figure;
    const Pose& pose;
    float time;
    View view;
    Stage stage;
    Point hips, collar, chin;
    float torsoHeight = 0;
};

// The pivot counts from the left edge, the anchors from the pivot. In a sprite 20 wide, a pivot at
// 8 moves to 12, while an anchor at 5 becomes -5.
void Mirror(PosedFrame& frame) {
    frame.sprite.image = frame.sprite.image.FlippedX();
    frame.sprite.pivot.x = float(frame.sprite.image.Width()) - frame.sprite.pivot.x;
    for (Point* anchor : {&frame.head, &frame.main, &frame.off}) anchor->x = -anchor->x;
}

}  // namespace

PosedFrame DrawFigure(const Figure& figure, const Keyframe& keyframe, View view) {
    // Turning goes Down, Right, Up, Left. A side that was never drawn is stood in for by the first that was.
    constexpr int left = 3;
    // The remainder of a negative number is negative, hence the second round: Down turned by -1
    // gives 3, which is left.
    const int facing = ((int(view) + keyframe.pose.turn) % 4 + 4) % 4;
    const View wanted = facing == left ? View::Right : View(facing);
    // Relies on the figure having at least one view.
    PosedFrame frame = Puppet(figure, keyframe, figure.Has(wanted) ? wanted : figure.views.front()).Draw();
    if (facing == left) Mirror(frame);
    return frame;
}

}  // namespace bake
