#include <algorithm>

#include "engine/particles/particle_system.h"
#include "engine/render/render_frame.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"

namespace {

constexpr float pixel = 1.0f / Sprite::defaultPixelsPerUnit;
// Room for an outline and for snapping to the surface's pixels.
constexpr float cullMargin = 0.25f;

// How far from its place a particle can reach, in any direction.
float Reach(const Sprite* frame, float scale, Vec2 velocity, float stretch) {
    float reach = (frame ? frame->Bounds().width + frame->Bounds().height : pixel) * scale;
    if (stretch > 0.0f) reach += velocity.Length() * stretch;
    return reach;
}

// A particle without a sprite: a block of whole pixels on the grid.
void AddBlock(DrawList& list, const FlatPose& pose, Color color) {
    constexpr Rect area = Rect::FromCenter({}, {pixel, pixel});
    FlatPose snapped = pose;
    const Vec2 corner = pose.Apply(area.Min());
    snapped.origin += list.Snap(corner) - corner;
    list.AddRect(snapped, area, {0, 0, 1, 1}, color);
}

}  // namespace

Vec2 ParticleSystem::WorldPosition(size_t i) const {
    const Vec3 position =
        particles.local[i] ? Object().WorldMatrix().Point(particles.position[i]) : particles.position[i];
    return position.XY() + particles.drift[i] + Vec2(0.0f, particles.height[i]);
}

Vec2 ParticleSystem::WorldVelocity(size_t i) const {
    Vec3 velocity = particles.velocity[i];
    if (orbit != 0.0f) {
        const Vec2 arm = particles.position[i].XY() - (particles.local[i] ? Vec2::Zero : Position());
        velocity += arm.Perpendicular() * (orbit * Math::DegToRad);
    }
    if (particles.local[i]) velocity = Object().WorldMatrix().Vector(velocity);
    return velocity.XY() + particles.driftVelocity[i] + Vec2(0.0f, particles.climb[i]);
}

const Sprite* ParticleSystem::FrameOf(size_t i, float progress) const {
    // A division for each particle in each frame is dear, and the index is mostly in range already.
    const auto wrapped = [](size_t index, size_t size) { return index < size ? index : index % size; };
    if (sprite.rows.empty()) return nullptr;
    const std::vector<const Sprite*>& frames =
        sprite.rows[wrapped(static_cast<size_t>(particles.row[i]), sprite.rows.size())];
    const auto count = static_cast<float>(frames.size());
    const float start = randomFrame ? particles.luck[i] * count : 0.0f;
    if (fps > 0.0f || randomFrame)
        return frames[wrapped(static_cast<size_t>(start + particles.age[i] * fps), frames.size())];
    return frames[std::min(static_cast<size_t>(progress * count), frames.size() - 1)];
}

int ParticleSystem::RowNearest(float width) const {
    const auto misfit = [=](const auto& frames) { return std::abs(frames.front()->Bounds().width - width); };
    return static_cast<int>(std::ranges::min_element(sprite.rows, {}, misfit) - sprite.rows.begin());
}

float ParticleSystem::EmitterScale() const {
    const Vec3 scale = Object().WorldScale();
    return std::max(std::abs(scale.x), std::abs(scale.y));
}

// In Place's loop, where a call would save and restore what the loop keeps in registers.
[[gnu::always_inline]] inline float ParticleSystem::ScaleOf(size_t i, float progress, const Sprite* frame,
                                                            float emitterScale) const {
    if (rowBySize) return grow.At(progress);
    float scale = particles.size[i] * grow.At(progress) * (particles.local[i] ? emitterScale : 1.0f);
    if (sizeInUnits) scale /= frame ? frame->Bounds().width : pixel;
    return frame ? scale : Math::Round(scale);
}

void ParticleSystem::Place() const {
    const uint32_t frameNow = RenderFrame::FrameBeingBuilt();
    if (frameNow != 0 && placedInFrame == frameNow && placements.size() == particles.Size()) return;
    placedInFrame = frameNow;
    placements.resize(particles.Size());
    const float emitterScale = EmitterScale();
    const bool needsVelocity = stretch > 0.0f || align;
    Vec2 min(Math::Infinity, Math::Infinity), max = -min;
    // Counted and found once: as the placements are written, the compiler cannot tell that the lists stay put. Each
    // placement is worked out aside and stored whole, so that nothing stored is read back.
    const size_t count = particles.Size();
    Placement* const placedAt = placements.data();
    const float stretchBy = stretch;
    for (size_t i = 0; i < count; ++i) {
        const float progress = particles.Progress(i);
        const Sprite* const frame = FrameOf(i, progress);
        const float scale = ScaleOf(i, progress, frame, emitterScale);
        const Vec2 position = WorldPosition(i);
        const Vec2 velocity = needsVelocity ? WorldVelocity(i) : Vec2::Zero;
        const float reach = Reach(frame, scale, velocity, stretchBy);
        placedAt[i] = {frame, scale, progress, position, velocity, reach};
        min = {std::min(min.x, position.x - reach), std::min(min.y, position.y - reach)};
        max = {std::max(max.x, position.x + reach), std::max(max.y, position.y + reach)};
    }
    placedBounds = Rect::FromCorners(min, max);
}

Rect ParticleSystem::Bounds() const {
    if (particles.Empty()) return Rect::FromCenter(Position(), {});
    Place();
    return placedBounds;
}

void ParticleSystem::Draw(DrawList& list) {
    if (particles.Empty()) return;
    const bool blocks = sprite.rows.empty();
    if (blocks) list.SetBrush(Texture::White(), material);
    Place();
    // The quads of a system, written into the list at once. Only one system is drawn at a time.
    static std::vector<DrawList::SpriteQuad> quads;
    quads.clear();
    // A long trail crosses the edge of the view, and what lies wholly beyond it adds nothing to the picture.
    const Rect seen = Grown(list.View(), cullMargin);
    const Vec2 low = seen.Min(), high = seen.Max();
    const size_t count = particles.Size();
    const Placement* const placedAt = placements.data();
    const Color* const colors = particles.color.data();
    const float* const rotations = particles.rotation.data();
    const uint8_t* const mirrored = particles.mirrored.data();
    const float stretchBy = stretch;
    const bool aligned = align, tintChanges = !tint.IsConstant();
    const Color steadyTint = tint.At(0.0f);
    for (size_t i = 0; i < count; ++i) {
        const auto [frame, scale, progress, position, velocity, reach] = placedAt[i];
        if (position.x + reach < low.x || position.x - reach > high.x || position.y + reach < low.y ||
            position.y - reach > high.y)
            continue;
        Color shade = colors[i] * (tintChanges ? tint.At(progress) : steadyTint);
        shade.a *= fade.At(progress);
        if (scale <= 0.0f || shade.a <= 0.0f) continue;

        const float rotation = rotations[i];
        Vec2 axis = rotation == 0.0f ? Vec2::Right : Vec2::FromAngle(-rotation);
        float length = scale, breadth = scale;
        if (aligned) {
            axis = Vec2::FromAngle(velocity.Angle() - rotation);
            length += velocity.Length() * stretchBy / (frame ? frame->Bounds().width : pixel);
        }
        if (mirrored[i]) (aligned ? breadth : length) *= -1.0f;
        const FlatPose pose{position, axis * length, axis.Perpendicular() * breadth};
        if (blocks) {
            AddBlock(list, pose, shade);
        } else {
            quads.push_back({frame, pose, shade});
        }
    }
    list.AddSprites(quads, material);
}
