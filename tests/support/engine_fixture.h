#pragma once

#include <gtest/gtest.h>

#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

class Text;

// In every test the archives are mounted, the generators are seeded and a logged error is a failure. After each, the
// engine is reset and the game forgets what it kept, so that tests can share a process in any order.

// Errors that contain the text are expected from here on, and the test fails if none comes.
void ExpectError(std::string text);

void RunFrames(int count);
// Real seconds, at 60 frames each.
void RunSeconds(float seconds);
// Runs frames until the condition holds. False if it still does not after `maxSeconds`.
[[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float maxSeconds = 10.0f);

// A new root object with one component.
template <class T>
Ref<T> MakeObjectWith(Vec2 position = {}) {
    const Ref<SceneObject> object = SceneObject::Create(ClassNameOf(typeid(T)));
    object->SetPosition(position);
    return object->Add<T>();
}

// An empty folder that is removed after the test.
std::string MakeTemporaryFolder();
// Removes those made so far, for a death test's child, which ends without the end of its test.
void RemoveTemporaryFolders();

// A finger's touch at that pixel, lifted the next frame, and two frames for what it does.
void TapAt(Vec2 pixel, int finger = 0);
// A finger that lands where nothing is and lifts, as a player's first touch: the interface is taken up for touch.
void TapTheScreen();

// Whether a label's words need more room than its box, by more than a unit's rounding, as the text check finds it.
bool SpillsOutOfItsBox(Text& text);

inline void PrintTo(Vec2 v, std::ostream* out) { *out << Format("({}, {})", v.x, v.y); }
inline void PrintTo(Vec3 v, std::ostream* out) { *out << Format("({}, {}, {})", v.x, v.y, v.z); }
inline void PrintTo(Color c, std::ostream* out) { *out << Format("({}, {}, {}, {})", c.r, c.g, c.b, c.a); }
inline void PrintTo(const Data& data, std::ostream* out) { *out << data.Json(); }
template <class T>
void PrintTo(const Ref<T>& ref, std::ostream* out) {
    *out << Format("Ref #{}{}", ref.InstanceId(), ref ? "" : " (dead)");
}

#define EXPECT_NEAR_VEC2(actual, expected, tolerance) \
    EXPECT_LE(Distance(actual, expected), tolerance)  \
        << testing::PrintToString(actual) << " is not near " << testing::PrintToString(expected)
