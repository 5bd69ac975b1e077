/*
 * Tints the main camera and shifts two cloud banks against the first player's displacement from a
 * start point. Awake finds the banks, Start subscribes to scene loads and switches the effect on,
 * and LateUpdate then places the banks from startPos, which InitPosition sets. The scene handler
 * blackens the background at the first load outside the sky's own list and then unsubscribes
 * itself.
 */
#include "rooms/stage/stage_camera_effects.h"

#include <algorithm>

#include "core/game_numbers.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/camera/camera_controller.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "level/minimap/minimap_fullscreen.h"
#include "player/player.h"

REGISTER_COMPONENT(AirStageCameraEffects);
REGISTER_COMPONENT(LightningStageCameraEffects);

namespace {

void SetBackground(Color color) {
    if (const Ref<Camera> camera = Camera::Main()) camera->clearColor = color;
}

}  // namespace

template <class Sky>
void StageCameraEffects<Sky>::Awake() {
    cloudTrans = Find("Clouds");
    if (cloudTrans) {
        cloudFGTrans = cloudTrans->Find("Foreground");
        cloudBGTrans = cloudTrans->Find("Background");
        // About half of the loads see the banks the other way round.
        cloudTrans->SetLocalScale(Random::Looks().Value() > 0.5f ? Vec3::One : GameNumbers::Vector3NegativeX);
    }
}

template <class Sky>
void StageCameraEffects<Sky>::Start() {
    Scenes::Loaded().Add(&StageCameraEffects::OnAnySceneLoaded);
    Toggle(true);
}

// The colour goes to the main camera, not to this object, so hiding the object alone would leave
// the tint behind.
template <class Sky>
void StageCameraEffects<Sky>::Toggle(bool enable) {
    Object().SetActive(enable);
    SetBackground(enable ? skyColor : Color::Black);
    if (enable) InitPosition();
}

template <class Sky>
void StageCameraEffects<Sky>::InitPosition() {
    // The floor's origin stands as the fallback: where the named spawn is not found, startPos
    // keeps it.
    startPos = MinimapFullscreen::stageOrigin;
    const std::string& level = Scenes::Active();
    const auto placeOf = [&](std::string_view path) {
        if (const Ref<SceneObject> found = Scenes::Find(path)) startPos = found->Position();
    };
    const auto named = [&](std::string_view word) { return level.find(word) != std::string::npos; };
    if (named("Test")) {
        placeOf("PlayerSpawnArea");
    } else if (named("PvPArena")) {
        placeOf("PvpController/PlayerSpawnLocations/P1Spawn");
    }
    // With lastPos at the start, LateUpdate leaves the banks alone until the player stands away
    // from that point.
    lastPos = startPos;
    lastPosV3 = Vec3(startPos, 0);
}

template <class Sky>
void StageCameraEffects<Sky>::LateUpdate() {
    const Ref<CameraController>& camera = GameScreens::cameraController;
    // While the camera does not follow the player, or is held on both axes, the clouds keep their
    // place.
    if (camera &&
        (camera->disablePlayerTracking || camera->lockToSpawnPos || (camera->HoriMoveOnly() && camera->VertMoveOnly())))
        return;
    const Player* first = Roster::ActivePlayer(0);
    if (!first) return;
    const Vec2 p = first->Position();
    // The limit is a squared length, so moves shorter than 0.00001 units are skipped.
    if ((Vec3(p, 0) - lastPosV3).LengthSquared() < 1e-10f) return;
    lastPos = p;
    // On the axis that the camera holds, the player's coordinate counts as 0, so moves along it do
    // not shift the clouds.
    if (camera && camera->HoriMoveOnly()) {
        lastPos = Vec2(p.x, 0);
    } else if (camera && camera->VertMoveOnly()) {
        lastPos = Vec2(0, p.y);
    }
    lastPosV3 = Vec3(lastPos, 0);
    calcPos = Vec3(startPos - lastPos, 0);
    // A player 96 to the right of the start puts both banks at x = -96 / 48 = -2; one 108 above it
    // puts the foreground at y = -2.25 and the background at -2.
    if (cloudFGTrans) cloudFGTrans->SetLocalPosition(Vec3(calcPos.x / PanRatio, calcPos.y / PanRatio, CloudZPos));
    // Only the rise and fall of the far bank is slower; across, both keep one pace.
    if (cloudBGTrans) cloudBGTrans->SetLocalPosition(Vec3(calcPos.x / PanRatio, calcPos.y / PanRatioBG, CloudZPos));
}

template <class Sky>
void StageCameraEffects<Sky>::OnAnySceneLoaded(const std::string& scene) {
    // A scene from the sky's list, such as a boss level, keeps both the tint and the subscription.
    if (std::ranges::find(Sky::scenes, scene) != Sky::scenes.end()) return;
    Scenes::Loaded().Remove(&StageCameraEffects::OnAnySceneLoaded);
    SetBackground(Color::Black);
}

// The members are defined in this source file, so each sky must be instantiated here for other
// files to link against it.
template class StageCameraEffects<AirSky>;
template class StageCameraEffects<LightningSky>;
