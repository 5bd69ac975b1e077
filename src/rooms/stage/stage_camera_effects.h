#pragma once

#include <array>
#include <string_view>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class SceneObject;

// The sky behind an open stage: the camera's background takes the stage's colour, and two banks of cloud under the
// child "Clouds" drift against the first player's moves, the "Background" one more slowly upwards and downwards than
// the "Foreground" one. When a scene of another kind loads, the background goes back to black.
//
// The stages differ only in their colour and their scenes, which `Sky` gives: its `color` and its `scenes`.
template <class Sky>
class StageCameraEffects : public Component {
public:
    static constexpr float PanRatio = 48, PanRatioBG = 54;
    static constexpr float CloudZPos = 10;  // The local depth of both banks.
    static constexpr Color skyColor = Sky::color;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // On, it shows the clouds, tints the camera and centres the clouds anew; off, it hides them and clears the tint.
    // The versus arena calls it for the room that it lays out.
    void Toggle(bool enable);
    // Where the first player must stand for the clouds to be centred: the floor's origin, or the spawn of a test
    // stage or of the versus arena.
    void InitPosition();

    Ref<SceneObject> cloudTrans, cloudBGTrans, cloudFGTrans;
    Vec2 startPos, lastPos;
    Vec3 lastPosV3, calcPos;

private:
    // Static, so that it still hears the next load after its stage and its component are gone.
    static void OnAnySceneLoaded(const std::string& scene);
};

struct AirSky {
    static constexpr Color color = Color::FromBytes(146, 174, 174);
    static constexpr std::array<std::string_view, 3> scenes{"Air", "AirBossLevel", "PvPArena"};
};

struct LightningSky {
    static constexpr Color color = Color::FromBytes(19, 29, 36);
    static constexpr std::array<std::string_view, 3> scenes{"Lightning", "LightningBossLevel", "PvPArena"};
};

// The pale sky of the wind terraces.
class AirStageCameraEffects final : public StageCameraEffects<AirSky> {};
// The dark, charged sky over the storm foundry.
class LightningStageCameraEffects final : public StageCameraEffects<LightningSky> {};
