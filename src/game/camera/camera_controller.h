#pragma once

#include <span>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Blur;
class CameraHurtEffect;
class Routine;
class SceneObject;

// Keeps the main camera on the players. It can hold an axis still, be taken over by a scripted move, and shake.
class CameraController : public Component {
    friend void ShakeCamera(float intensityMultiplier, bool ignoreShakeCount);

public:
    // Half the height of the view, in units.
    static constexpr float normalCameraSize = 7.382813f, ipadCameraSize = 9.843751f;
    static constexpr float defaultShakeIntensity = 12;
    static constexpr int pixelsPerUnit = 16;

    // A scripted move: `camera->OverrideAndMoveCameraToLocation({.targetLoc = door, .duration = 2})`.
    struct Move {
        // The target is the object, else the players if they are followed, else the point.
        Ref<SceneObject> targetTrans{};
        std::optional<Vec2> targetLoc{};
        float duration = 1;
        bool followPlayer = false;
        // Releases both axes for the move, and afterwards holds y (`vertLockStatus`) and x (`horiLockStatus`) as asked.
        bool setLocks = false;
        bool vertLockStatus = false;
        bool horiLockStatus = false;
    };

    static Ref<CameraController> Instance() { return instance; }
    // The origin while there is no camera.
    static Vec2 V2Position() { return instance ? instance->Position() : Vec2::Zero; }
    static void SnapCameraToPixelUnit(SceneObject& trans);
    static bool IsPad();

    void Awake() override;
    void Update() override;

    // Setting one holds the other axis where it is now, as far as that keeps the players clear of the interface.
    bool HoriMoveOnly() const { return horiMoveOnly; }
    void SetHoriMoveOnly(bool value);
    bool VertMoveOnly() const { return vertMoveOnly; }
    void SetVertMoveOnly(bool value);
    // Back to plain following.
    void ReleaseLocks();

    // A held axis keeps its value, or as much of it as its yield leaves.
    void SetCameraPosition(Vec2 newPosition);
    void LerpCamera(Vec2 targetPosition, float speed);
    // Moves take turns in order of arrival, and a waiting one makes the running one jump to its end.
    void OverrideAndMoveCameraToLocation(const Move& move);
    // Keeps two players within one view, or in versus play widens the view to hold them.
    void LockP1AndP2();

    // What the camera keeps clear of the interface at the screen's edges, in screen pixels, as drawn with the camera
    // at `cameraAt`: this device's players, or the ghost of a fallen one, the bosses, the teleporters and exits that
    // stand on the screen, and the floor's edge below each of this device's players that stand: the tops of the walls
    // that bound the stretch of floor under its feet, within a few steps down, with its doorways.
    // `waysAtEdge` are those that meet the screen with their middle off it, coming onto it or leaving, and `waysNear`
    // those off it that a move of the camera to keep something in sight could bring onto it. With `comingWays`, the
    // places where a way is about to open count among the ways. A player in a leap is drawn above its feet; with
    // `wholeLeaps`, its body reaches as high as the leap takes it, so that the camera moves once as it leaps rather
    // than following it up and down. `store` is what of a store that a shopper of this device is at the view frames
    // clear, and `storeAgainst` what it is kept clear of (`StoreView::Framed`).
    struct Bodies {
        std::vector<Rect> players, bosses, store, ways, floorEdges, waysAtEdge, waysNear;
        std::span<const Rect> storeAgainst;
    };
    Bodies BodiesOnScreen(Vec2 cameraAt, bool comingWays = true, bool wholeLeaps = false) const;
    // Whether a teleporter or exit at `place` is drawn clear of the interface with the camera where it stands: off
    // every part of it, on the screen or off it.
    bool WayClearAt(Vec2 place) const;
    // What may yet bring a way that stands beside a part of the interface under it, as the camera follows the
    // players: whether it keeps every way off the interface on its way on, standing where all are clear with a way
    // round to where it heads; whether it waits to carry one across, where no way round leads there, or is on its way
    // across; and how far it still means to go once this frame's step is taken, in world units, where nothing keeps
    // the ways off and it goes as the players need. None of it while it does not follow, as while a scripted move
    // owns it.
    bool WaysKeptOff() const { return waysKeptOff; }
    bool CrossingDue() const { return crossingDue; }
    Vec2 MoveToCome() const { return moveToCome; }

    // The size of the view, which is put back every frame: that of a wide screen, or on one narrower than 4:3, as a
    // phone held upright, as tall as keeps the view as wide as on a 4:3 screen, so that a player sees as far to either
    // side as there rather than through a slit.
    static inline float originalCameraSize = normalCameraSize;
    // The size of the view on a screen no narrower than 4:3.
    static inline float wideCameraSize = normalCameraSize;
    static constexpr float narrowestAspect = 4.0f / 3;
    // Twice the options' slider; 0 switches shakes off.
    static inline float shakeIntensityMultiplier = 1;
    static inline int shakeCounter = 0;
    static inline int currentOverrideAndMoveCount = 0;
    static inline Ref<CameraHurtEffect> cameraHurtEffect;

    Vec2 spawnPos;  // where it rests
    bool disablePlayerTracking = false;
    bool lockToSpawnPos = false;  // while tracking is off
    bool horiMoveOnly = false, vertMoveOnly = false;
    Vec2 moveLockVector;
    bool overrideCameraUpdate = false;      // a scripted move owns the camera
    bool overrideCameraInProgress = false;  // and is moving it
    Vec2 avgPlayerPos;                      // the point framed last
    // How far the camera stands off that point, so that this device's players, and the bosses as far as they can be
    // too, stay clear of the interface at the screen's edges; it eases towards what is needed.
    Vec2 hudClearance;
    // Along a held axis, how far the camera stands off where it is held, to keep the same clear.
    Vec2 heldYield;
    Ref<Blur> blur;
    // What is fixed to the screen hangs from this.
    Ref<SceneObject> cameraWorldTrans;

private:
    // The size of the view of its own on this screen.
    float OwnSize() const;
    void Follow();
    // The players' framing point and the camera's stand-off from it, eased a frame further. The stand-off is what
    // keeps all clear with the camera held `heldOffset` short of that point.
    Vec2 FramePlayers(Vec2 heldOffset = Vec2::Zero);
    // Where a scripted move is heading this frame.
    Vec2 TargetOf(const Move& move, Vec2 previous);
    Routine Shake(float strength, bool ignoreShakeCounter);
    // Takes a shake's jolt from `before` back within `keepClear`, as far as it took the camera out of it.
    void KeepJoltClear(Vec2 before);
    // And leaves it undone where it would take a way under the interface that was clear.
    void KeepJoltOffWays(Vec2 before);
    Routine OverrideAndMoveToLocation(Move move);

    static inline Ref<CameraController> instance;

    // Whether the running move follows the players; back on once the last move ends, so that the follow lets go of a
    // shake's hold on the view wherever the players outrun it, as a portal carries them off.
    bool overrideCameraFollowPlayer = true;
    int finishedMoveCount = 0;
    // While shakes run, the camera keeps the offset from the players that it had when they began.
    bool lockCamera = false;
    bool disableLockCamera = false;
    std::optional<Vec2> lockedLocDistToPlayer;
    bool shakesLetGo = false;  // in this frame, after holding the camera
    // Where the camera may stand to keep clear of the interface all that it keeps clear, in world units, as of the
    // last frame: anywhere within one of these, or anywhere at all where there are none.
    std::vector<Rect> keepClear;
    // Likewise, where it keeps every way on the screen or at its edge out from under the interface, if any does.
    std::vector<Rect> waysOffClear;
    // Where it headed last, in world units, and whether it is on its way to a place that leapt away from that.
    Vec2 lastTarget;
    bool panning = false;
    // How long, in real seconds, the place it heads for has lain where no way round from where it stands leads, and
    // whether it is on its way there, a way under the interface until it arrives.
    float unjoinedFor = 0;
    bool crossing = false;
    // As of this frame's follow.
    bool waysKeptOff = false, crossingDue = false;
    Vec2 moveToCome;
};
