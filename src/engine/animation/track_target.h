#pragma once

#include "engine/animation/clip.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Component;
class SceneObject;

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
    // Asks for what Write reaches of a component, its first two lines and the field's, for a walk over a crowd whose
    // targets lie cold. Only addresses are asked for: a target that has gone costs nothing.
    void AskAhead() const {
        const auto* bytes = reinterpret_cast<const char*>(component.Get());
        if (!bytes) return;
        __builtin_prefetch(bytes);
        __builtin_prefetch(bytes + 64);
        if (field) __builtin_prefetch(field);
    }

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
