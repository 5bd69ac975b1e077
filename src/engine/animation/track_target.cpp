/*
 * Ties a channel of a clip set to the thing it drives on an object, then reads and writes that as
 * a TrackValue. The constructor resolves the path and property once, into a kind plus a component,
 * a field address and a range of numbers (`first` and `count`), so that Read and Write need no
 * lookup by name. Poses, activity and enabling go through setters; other fields are written in
 * place, after which their component is told through OnFieldsSet. A property that matches nothing
 * ends as Kind::None, and writing it does nothing.
 */
#include "engine/animation/track_target.h"

#include <algorithm>

#include "engine/animation/clip.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

class Sprite;

namespace {

TrackValue Number(float number) { return {{number}, 1}; }

// "BoxCollider#2" is the second of that class. "Collider" stands for any class whose name ends so.
Component* FindComponent(const SceneObject& object, std::string_view name) {
    const size_t mark = name.find('#');
    const std::string_view type = name.substr(0, mark);
    // Without a mark the first match is meant. Text after the mark that is no number gives 0,
    // which the count never equals, so nothing is found.
    const int ordinal = mark == name.npos ? 1 : ParseInt(name.substr(mark + 1)).value_or(0);
    // Exact names take precedence over endings, and each pass counts afresh. On an object with a
    // CircleCollider and then a BoxCollider, "Collider#2" finds nothing in the first pass and the
    // BoxCollider in the second.
    for (const bool exactly : {true, false}) {
        int seen = 0;
        for (Component* component : object.AllComponents()) {
            const std::string& own = component->ClassName();
            if ((exactly ? own == type : own.ends_with(type)) && ++seen == ordinal) return component;
        }
    }
    return nullptr;
}

}  // namespace

TrackTarget::TrackTarget(SceneObject& root, const ClipSet::Channel& channel) : object(root.Find(channel.path)) {
    // Poses must be tried before the test for a dot, or "position.y" would be looked up as a field
    // of a component called "position".
    if (!object || AimAtPose(channel.property)) return;
    if (channel.property == "active") {
        kind = Kind::Active;
    } else if (Contains(channel.property, ".")) {
        AimAtComponent(channel.property);
    } else {
        AimAtLook(channel.property);
    }
}

// Returns whether the name is that of a pose, even if its axis is unknown; the kind is then None
// and the constructor looks no further. For any other name it also leaves the kind at None, which
// AimAtField relies on.
bool TrackTarget::AimAtPose(std::string_view property) {
    const size_t dot = property.find('.');
    const std::string_view name = property.substr(0, dot);
    kind = name == "position"   ? Kind::Position
           : name == "rotation" ? Kind::Rotation
           : name == "scale"    ? Kind::Scale
                                : Kind::None;
    if (kind == Kind::None) return false;
    if (dot == property.npos) {
        count = 3;
    } else if (const size_t axis = std::string_view("xyz").find(property.substr(dot + 1)); axis != property.npos) {
        // The place in "xyz" is the index of the number, so "position.y" gives 1.
        first = static_cast<int>(axis);
    } else {
        kind = Kind::None;
    }
    return true;
}

// A field that is named without its class belongs to the first component that has it.
void TrackTarget::AimAtLook(std::string_view property) {
    const bool alpha = property == "alpha";
    for (Component* owner : object->AllComponents()) {
        if (AimAtField(*owner, property)) return;
        // A component without an "alpha" of its own lends the fourth number of its colour.
        // AimAtField has set the count to 4 for the whole colour, so the range is narrowed
        // afterwards.
        if (alpha && owner->FindField("color").As<Color>() && AimAtField(*owner, "color")) {
            first = 3;
            count = 1;
            return;
        }
    }
}

void TrackTarget::AimAtComponent(std::string_view property) {
    const size_t dot = property.find('.');
    Component* owner = FindComponent(*object, property.substr(0, dot));
    if (!owner) return;
    // "enabled" always means the component's switch and is not looked up as a field.
    if (const std::string_view name = property.substr(dot + 1); name != "enabled") {
        AimAtField(*owner, name);
    } else {
        component = owner;
        kind = Kind::Enabled;
    }
}

bool TrackTarget::AimAtField(Component& owner, std::string_view name) {
    const Field found = owner.FindField(name);
    // The vector and colour types are handled as runs of 2, 3 or 4 floats from the field's
    // address. Bools, ints and sprites get a count of 0, as they are not read or written by range.
    const int floats = found.As<float>() ? 1 : found.As<Vec2>() ? 2 : found.As<Vec3>() ? 3 : found.As<Color>() ? 4 : 0;
    if (floats > 0) kind = Kind::Floats;
    if (found.As<bool>()) kind = Kind::Bool;
    if (found.As<int>()) kind = Kind::Int;
    if (found.As<const Sprite*>()) kind = Kind::Sprite;
    // Reached for an unknown field and for one of a type that tracks cannot drive; the caller may
    // then try another component.
    if (kind == Kind::None) return false;
    component = owner;
    field = found.address;
    count = floats;
    return true;
}

Vec3 TrackTarget::Pose() const {
    // Degrees about each axis, the form in which clips give a rotation.
    if (kind == Kind::Rotation) return object->LocalRotation().EulerAngles();
    return kind == Kind::Position ? object->LocalPosition3() : object->LocalScale3();
}

TrackValue TrackTarget::Read() const {
    // Takes the driven range and moves it to the front: for alpha, the colour's number at index 3
    // becomes numbers[0] with a count of 1. Write expects the same layout, so what was read can be
    // written back.
    const auto slice = [this](const float* numbers) {
        TrackValue value{{}, count};
        std::copy_n(numbers + first, count, value.numbers.begin());
        return value;
    };
    switch (kind) {
        case Kind::None: break;
        case Kind::Active: return Number(object->IsActiveSelf());
        case Kind::Position:
        case Kind::Rotation:
        case Kind::Scale: {
            const auto [x, y, z] = Pose();
            return slice(std::array{x, y, z}.data());
        }
        case Kind::Enabled: return Number(component->Enabled());
        case Kind::Bool: return Number(*static_cast<bool*>(field));
        // A float holds whole numbers exactly up to 16,777,216; larger ints may be rounded.
        case Kind::Int: return Number(static_cast<float>(*static_cast<int*>(field)));
        case Kind::Floats: return slice(static_cast<float*>(field));
        case Kind::Sprite: return {{}, 0, *static_cast<const Sprite**>(field)};
    }
    return {};
}

void TrackTarget::Write(const TrackValue& value) const {
    // A non-zero id with a component that tests false means that it was found once and is gone.
    // The field address points into it, so nothing may be written. Kinds without a component have
    // an id of 0 and pass.
    if (!object || (component.InstanceId() != 0 && !component)) return;
    // Any number but 0 counts as on.
    const bool on = value.numbers[0] != 0.0f;
    switch (kind) {
        case Kind::None: return;
        case Kind::Active: return object->SetActive(on);
        case Kind::Position:
        case Kind::Rotation:
        case Kind::Scale: return WritePose(value);
        case Kind::Enabled: return component->SetEnabled(on);
        case Kind::Bool: *static_cast<bool*>(field) = on; break;
        // Rounded, since the number is a float even for an int field.
        case Kind::Int: *static_cast<int*>(field) = Math::RoundToInt(value.numbers[0]); break;
        case Kind::Floats: WriteNumbers(static_cast<float*>(field), value); break;
        case Kind::Sprite: *static_cast<const Sprite**>(field) = value.sprite; break;
    }
    // Reached just by the kinds that wrote straight to memory, where no setter has run to let the
    // component react.
    component->OnFieldsSet();
}

// One number for a vector stands for both x and y.
void TrackTarget::WriteNumbers(float* numbers, const TrackValue& value) const {
    // Numbers that the value does not give keep what they had: [x, y] written to three numbers
    // leaves z alone.
    std::copy_n(value.numbers.begin(), std::min(count, value.count), numbers + first);
    if (value.count == 1 && count > 1) numbers[1] = numbers[0];
}

void TrackTarget::WritePose(const TrackValue& value) const {
    // A lone angle is about z, whereas WriteNumbers would put it in x and y.
    if (kind == Kind::Rotation && count == 3 && value.count == 1) return object->SetLocalAngle(value.numbers[0]);
    // The whole pose is read and set again, so that a track of one axis keeps the others: writing
    // 5 to "position.y" at (1, 2, 3) sets (1, 5, 3).
    const auto [x, y, z] = Pose();
    float numbers[] = {x, y, z};
    WriteNumbers(numbers, value);
    const Vec3 pose(numbers[0], numbers[1], numbers[2]);
    if (kind == Kind::Rotation) return object->SetLocalRotation(Quat::Euler(pose));
    kind == Kind::Position ? object->SetLocalPosition(pose) : object->SetLocalScale(pose);
}
