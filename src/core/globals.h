#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/assets/asset_lookup.h"
#include "core/element_type.h"
#include "core/grid_types.h"
#include "core/language.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

class Rng;

class NumVarStatMod;
class SpriteRenderer;

// Constants and small operations that all of the game shares. Angles are in degrees, counter-clockwise.
class Globals {
public:
    // -- Spawning

    // A new copy of a template, and its component T (empty if it has none). The source is a Template*, a path or a
    // short id; a missing one throws. Position and rotation are in the world, whatever the parent.
    //
    //     const auto burst = Globals::ChaosInst<FireBurst>("Effects/FireBurst", nullptr, Position());
    template <class T = SceneObject, class Source>
    static Ref<T> ChaosInst(const Source& source, SceneObject* parent = nullptr, Vec2 position = {},
                            Quat rotation = {}) {
        const Ref<SceneObject> object = Spawn(source, {position, rotation, parent});
        if constexpr (std::is_same_v<T, SceneObject>) {
            return object;
        } else {
            return object ? object->template Get<T>() : nullptr;
        }
    }
    // The parent's child of that name, or else a new empty object at the world's origin.
    static Ref<SceneObject> FindOrCreateSceneObject(std::string_view name, SceneObject* parent = nullptr);
    // Keeps dropped items out of a circle; with a name, the collider goes on a new child.
    static void AddItemRepeller(SceneObject& target, float radius = 1, std::string_view childName = {});

    // -- Scenes

    // An element floor or a boss level; with no name, the scene in play.
    static bool InGameScene(std::string_view levelName = {});
    static bool IsTutorial();
    static bool IsMuseum();
    static bool IsPvPScene();

    // -- Chance

    static bool RandBool(Rng& draws);
    // True with that probability: never at 0, always at 1. It draws one number either way.
    static bool Roll(float chance, Rng& draws);

    // -- Looks and texts

    static const Material* SpriteUnlitMaterial();
    static const Material* SpriteDiffuseMasked();
    static const Material* PaletteSwapMasked();
    static void SetOutlineColor(SpriteRenderer* givenRenderer, Color givenColor);
    static std::optional<Color> TryParseColor(std::string_view colorString) { return Color::Parse(colorString); }
    // "5.25", and from a minute on "2:05.50".
    static std::string TimeToString(float timeInSeconds);
    // "02:05".
    static std::string TimeFlatToString(int timeInSeconds);
    // The prefix and then " 12.5 %" for 0.125. The value's sign is dropped.
    static std::string PercentToStr(float givenValue, std::string_view prefix = {});
    // Empty for an empty modifier.
    static std::string PercentToStr(const NumVarStatMod& givenMod, std::string_view prefix = {});

    // -- Elements

    // Throws std::invalid_argument for a text that names no element.
    static ElementType StrToElement(std::string_view elementStr);
    // To and from the place in `arcanaElements`; anything else counts as Fire.
    static int ElementToInt(ElementType element);
    static ElementType IntToElement(int elementIndex);

    // -- Geometry

    // A quarter turn: counter-clockwise when `horizontal`, else clockwise.
    static constexpr Vec2 GetPerpendicular(Vec2 givenVector, bool horizontal = true) {
        return horizontal ? givenVector.Perpendicular() : -givenVector.Perpendicular();
    }
    // One of `totalCount` slots in a row along x, centred on the origin.
    static Vec2 GetPerpendicularPosition(int totalCount, int position, float spacing = 1);
    // The same in a row across a direction.
    static Vec2 GetRotatedPerpendicularPosition(Vec2 givenVector, int totalCount, int position, float spacing = 1);
    // The angle, in -180..180, that turns Up onto a direction; 0 for a zero vector.
    static float GetRotationAngle(Vec2 direction);
    // That turn as Euler angles.
    static Vec3 GetRotationVector(Vec2 input) { return {0, 0, GetRotationAngle(input)}; }
    // That turn as a rotation. A zero vector counts as Right.
    static Quat GetRotationQuaternion(Vec2 direction) { return Quat::FromAngle(direction.Angle() - 90); }
    // One of `totalCount` slots on the unit circle: slot 0 is up, and they go clockwise.
    static Vec2 GetCirclePositionVector(int totalCount, int position);
    // A vector turned counter-clockwise by `position` of `totalCount` steps round the circle.
    static Vec2 GetRotatedCircleVector(int totalCount, int position, Vec2 givenVector);
    // The clockwise angle from a to b as seen from the pivot, in 0..360, turning about the z axis.
    static float Vector3AngleWithPivot(Vec3 vectorA, Vec3 pivot, Vec3 vectorB);
    static float Vector2AngleWithPivot(Vec2 vectorA, Vec2 pivot, Vec2 vectorB);
    static Vec2 PointFromRotation(Vec2 origin, Vec2 pointToRotate, float degrees) {
        return origin + (pointToRotate - origin).Rotated(degrees);
    }
    // Maps a value from one range onto another, clamped.
    static constexpr float LerpWithRange(float rangeStart, float rangeEnd, float currentRangeVal = 0, float from = 0,
                                         float to = 1) {
        return Math::Lerp(from, to, Math::InverseLerp(rangeStart, rangeEnd, currentRangeVal));
    }
    static constexpr float GetSmoothLerpValue(float t) { return t * t * (3 - 2 * t); }
    // The remainder with the divisor's sign.
    static float TrueMod(float dividend, float divisor) { return dividend - std::floor(dividend / divisor) * divisor; }

    // -- Looking for room, against the masks of ChaosCollisions

    // These two are true when nothing is in the way.
    static bool CheckLine(Vec2 startPos, Vec2 endPos, LayerMask layerMask);
    static bool CheckCircle(Vec2 location, float radius, LayerMask layerMask);
    // The end of the line, or the point where it is first blocked.
    static Vec2 GetLinecastVector(Vec2 startPos, Vec2 endPos, LayerMask layerMask);
    // As far along a direction as there is room to stand: short of a wall, or the start if that wall is close.
    static Vec2 GetSafeLinecastVector(Vec2 givenStart, Vec2 givenDir, float givenRange, LayerMask givenLayer);
    // The full range if there is room to stand there, and otherwise the start.
    static Vec2 GetFailSafeLinecastVector(Vec2 givenStart, Vec2 givenDir, float givenRange, LayerMask givenLayer);
    // Where a moving circle first touches something, or the end of its way.
    static Vec2 GetCirclecastVector(Vec2 startPos, float radius, Vec2 direction, float distance, LayerMask layerMask);

    // -- Directions

    // Along the longer axis; Neutral when neither is.
    static FacingDirection GetPrimaryDirection(Vec2 givenVector, bool ignoreY = false, bool ignoreX = false);
    static Vec2 GetPrimaryCardinalVec(Vec2 givenVector);
    // None for a stick that is less than half pushed.
    static InputDirection GetInputDirection(Vec2 givenInputVec);
    // For vectors made of -1, 0 and 1 with north up; None for any other.
    static MapOrdinalDirections Vec2ToOrdDir(Vec2 dirVec);
    // The eighth of the compass that holds an angle from GetRotationAngle or, if asked, one in 0..360 clockwise.
    static MapOrdinalDirections GetDirFromAngle(float angle, bool use360Degrees = false);
    // The ending of a clip's name: "Left", "UpRight".
    static std::string DirToAnimDir(MapOrdinalDirections mapDir);
    static constexpr MapDirections OrdinalToCardinalDir(MapOrdinalDirections ordinalDirs) {
        return static_cast<MapDirections>(ordinalDirs) & MapDirections::Everything;
    }
    static MapOrdinalDirections InvertDirections(MapOrdinalDirections dirs);
    // The (row, column) step of one direction; zero for anything else.
    static IntVec2 GetDirectionalOffset(MapOrdinalDirections dir);
    static IntVec2 GetDirectionalRowCol(int row, int col, MapOrdinalDirections direction, int rowOffset = 0,
                                        int colOffset = 0);

    // -- Constants

    // Seconds of hit-stun from which stars show, and at which all five do.
    static constexpr float stunThreshold = 0.625f, fullStunThreshold = 1.25f;

    // The names of the colliders that attacks look for. The FFA ones belong to actors that anyone may hit.
    static constexpr std::string_view allyHBStr = "AllyHurtBox", allyFCStr = "AllyFloorContact";
    static constexpr std::string_view enemyHBStr = "EnemyHurtBox", enemyFCStr = "EnemyFloorContact";
    static constexpr std::string_view ffaHBStr = "FFAHurtBox", ffaFCStr = "FFAFloorContact";
    static constexpr std::string_view destHBStr = "DestructibleHurtBox";
    // In the name of every object that a floor's generation has placed.
    static constexpr std::string_view generatedPostfix = "(!)";
    // The sequel banner hides itself while this is empty.
    static constexpr std::string_view QuorvaneTwoURL = "";

    // What a new player has unlocked.
    static constexpr std::array<std::string_view, 5> startingSkillIDList = {"WindSlashBasic", "Dash", "ShootFireArc",
                                                                            "ShootFireball", "UseFrostFan"};
    static constexpr std::array<std::string_view, 2> startingOverdriveIDList = {"ShootFireball", "SummonIceWave"};
    static constexpr std::string_view startingItemID = "PlayerStart";

    // In the menu's order.
    static constexpr std::array availableLangList = {
        Language::Chinese, Language::English, Language::Spanish, Language::Japanese,          Language::Korean,
        Language::French,  Language::German,  Language::Russian, Language::ChineseTraditional};
    // What ends the path of a text file in each language that has any.
    static const OrderedMap<Language, std::string>& LangSubStrDict();

    static constexpr Color shadowColor{0, 0, 0, 0.31372f};
    static constexpr Color uiSelectedColor{1, 1, 1, 0.9f};
    static constexpr Color uiNotSelectedColor{0.7215f, 0.7529f, 0.7647f, 0.6f};
    static constexpr Color evadeColor{0.8f, 0.6f, 1, 1};
    static constexpr Color evadeEnemyColor{1, 0.15f, 0.15f, 1};
    static constexpr Color chaosRed{0.86f, 0.06f, 0.06f, 1};
    static constexpr Color transparentColor{1, 1, 1, 0};

    static inline const Wait waitForTwo = Seconds(2), waitForOne = Seconds(1), waitForThreeQts = Seconds(0.75f),
                             waitForHalf = Seconds(0.5f), waitFor0p33 = Seconds(0.33f), waitForQuarter = Seconds(0.25f),
                             waitFor0p15 = Seconds(0.15f), waitFor0p1 = Seconds(0.1f);

    // Offsets. The diagonals are not normalised, and the two "quarters" are three quarters.
    static constexpr Vec2 Vector2LeftHalf{-0.5f, 0}, Vector2RightHalf{0.5f, 0}, Vector2UpHalf{0, 0.5f};
    static constexpr Vec2 Vector2DownRight{1, -1}, Vector2DownLeft{-1, -1}, Vector2UpRight{1, 1}, Vector2UpLeft{-1, 1};
    static constexpr Vec2 V3LeftQuarter{-0.75f, 0}, V3RightQuarter{0.75f, 0};
    // The eight neighbouring spots, a unit away.
    static constexpr std::array<Vec2, 8> Vector2DirectionalArray = {
        {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {0.7f, 0.7f}}};
    // Scales.
    static constexpr Vec3 Vector3NegativeX{-1, 1, 1}, Vector3NegativeY{1, -1, 1}, Vector3NegativeXY{-1, -1, 1};
    static constexpr Vec3 ScaleVecFlipX = Vector3NegativeX, ScaleVecFlipY = Vector3NegativeY;
    static constexpr Vec3 ScaleVec0p25{0.25f, 0.25f, 1}, ScaleVec0p5{0.5f, 0.5f, 1}, ScaleVec0p75{0.75f, 0.75f, 1},
        ScaleVec1p25{1.25f, 1.25f, 1};
    // Euler angles.
    static constexpr Vec3 Vector3AngleDown{0, 0, 180};
    static constexpr Vec3 Vector3Angle30CCW{0, 0, 30}, Vector3Angle45CCW{0, 0, 45}, Vector3Angle90CCW{0, 0, 90};
    static constexpr Vec3 Vector3Angle30CW{0, 0, -30}, Vector3Angle45CW{0, 0, -45}, Vector3Angle90CW{0, 0, -90};

private:
    static Ref<SceneObject> Spawn(const Template* source, const Placement& placement);
    static Ref<SceneObject> Spawn(std::string_view path, const Placement& placement);
};
