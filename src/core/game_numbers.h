#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/language.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"

template <class Key, class Value>
class OrderedMap;

// The numbers, names and colours that all of the game shares.
namespace GameNumbers {

// Seconds of hit-stun from which stars show, and at which all five do.
inline constexpr float stunThreshold = 0.625f, fullStunThreshold = 1.25f;

// The names of the colliders that attacks look for. The FFA ones belong to actors that anyone may hit.
inline constexpr std::string_view allyHBStr = "AllyHurtBox", allyFCStr = "AllyFloorContact";
inline constexpr std::string_view enemyHBStr = "EnemyHurtBox", enemyFCStr = "EnemyFloorContact";
inline constexpr std::string_view ffaHBStr = "FFAHurtBox", ffaFCStr = "FFAFloorContact";
inline constexpr std::string_view destHBStr = "DestructibleHurtBox";
// In the name of every object that a floor's generation has placed.
inline constexpr std::string_view generatedPostfix = "(!)";
// The sequel banner hides itself while this is empty.
inline constexpr std::string_view QuorvaneTwoURL = "";

// What a new player has unlocked.
inline constexpr std::array<std::string_view, 5> startingSkillIDList = {"WindSlashBasic", "Dash", "ShootFireArc",
                                                                        "ShootFireball", "UseFrostFan"};
inline constexpr std::array<std::string_view, 2> startingOverdriveIDList = {"ShootFireball", "SummonIceWave"};
inline constexpr std::string_view startingItemID = "PlayerStart";

// In the menu's order.
inline constexpr std::array availableLangList = {Language::Chinese,  Language::English, Language::Spanish,
                                                 Language::Japanese, Language::Korean,  Language::French,
                                                 Language::German,   Language::Russian, Language::ChineseTraditional};
// What ends the path of a text file in each language that has any.
const OrderedMap<Language, std::string>& LangSubStrDict();

inline constexpr Color shadowColor{0, 0, 0, 0.31372f};
inline constexpr Color uiSelectedColor{1, 1, 1, 0.9f};
inline constexpr Color uiNotSelectedColor{0.7215f, 0.7529f, 0.7647f, 0.6f};
inline constexpr Color evadeColor{0.8f, 0.6f, 1, 1};
inline constexpr Color evadeEnemyColor{1, 0.15f, 0.15f, 1};
inline constexpr Color chaosRed{0.86f, 0.06f, 0.06f, 1};
inline constexpr Color transparentColor{1, 1, 1, 0};

inline const Wait waitForTwo = Seconds(2), waitForOne = Seconds(1), waitForThreeQuarters = Seconds(0.75f),
                  waitForHalf = Seconds(0.5f), waitFor0p33 = Seconds(0.33f), waitForQuarter = Seconds(0.25f),
                  waitFor0p15 = Seconds(0.15f), waitFor0p1 = Seconds(0.1f);

// Offsets. The diagonals are not normalised, and the two "quarters" are three quarters.
inline constexpr Vec2 Vector2LeftHalf{-0.5f, 0}, Vector2RightHalf{0.5f, 0}, Vector2UpHalf{0, 0.5f};
inline constexpr Vec2 Vector2DownRight{1, -1}, Vector2DownLeft{-1, -1}, Vector2UpRight{1, 1}, Vector2UpLeft{-1, 1};
inline constexpr Vec2 V3LeftQuarter{-0.75f, 0}, V3RightQuarter{0.75f, 0};
// The eight neighbouring spots, a unit away.
inline constexpr std::array<Vec2, 8> Vector2DirectionalArray = {
    {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {0.7f, 0.7f}}};
// Scales.
inline constexpr Vec3 Vector3NegativeX{-1, 1, 1}, Vector3NegativeY{1, -1, 1}, Vector3NegativeXY{-1, -1, 1};
inline constexpr Vec3 ScaleVecFlipX = Vector3NegativeX, ScaleVecFlipY = Vector3NegativeY;
inline constexpr Vec3 ScaleVec0p25{0.25f, 0.25f, 1}, ScaleVec0p5{0.5f, 0.5f, 1}, ScaleVec0p75{0.75f, 0.75f, 1},
    ScaleVec1p25{1.25f, 1.25f, 1};
// Euler angles.
inline constexpr Vec3 Vector3AngleDown{0, 0, 180};
inline constexpr Vec3 Vector3Angle30CCW{0, 0, 30}, Vector3Angle45CCW{0, 0, 45}, Vector3Angle90CCW{0, 0, 90};
inline constexpr Vec3 Vector3Angle30CW{0, 0, -30}, Vector3Angle45CW{0, 0, -45}, Vector3Angle90CW{0, 0, -90};

}  // namespace GameNumbers
