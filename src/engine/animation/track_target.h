#pragma once

#include "engine/animation/clip.h"
#include "engine/scene/component.h"

// The property of one object or component that a clip's channel names. One that names nothing ignores what it is given.
class TrackTarget {
public:
    TrackTarget(SceneObject& root, const ClipSet::Channel& channel);

    bool Exists() const { return kind != Kind::None; }
    // Whether it jumps from key to key.
    bool IsStepped() const {
        return kind != Kind::Position && kind != Kind::Rotation && kind != Kind::Scale && kind != Kind::Floats;
    }

    TrackValue Read() const;
    void Write(const TrackValue& value) const;

private:
    enum class Kind { None, Active, Position, Rotation, Scale, Enabled, Bool, Int, Floats, Sprite };

    bool AimAtPose(std::string_view property);
    bool AimAtField(Component& owner, std::string_view name);
    void AimAtLook(std::string_view property);
    void AimAtComponent(std::string_view property);
    Vec3 Pose() const;
    void WritePose(const TrackValue& value) const;
    void WriteNumbers(float* numbers, const TrackValue& value) const;

    Kind kind = Kind::None;
    Ref<SceneObject> object;
    Ref<Component> component;
    void* field = nullptr;
    // The numbers of a vector or colour that are driven.
    int first = 0, count = 1;
};
