// The commands for looking at attack objects by themselves.

#include "areaeffects/beams/beam.h"
#include "areaeffects/beams/element_beams.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/fire/fire_blast.h"
#include "areaeffects/seekers/seeker.h"
#include "areaeffects/waves/wave.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/target_line.h"
#include "attacks/thrown/thrown_fire.h"
#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/geometry.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "playtest/script.h"

namespace {

// Draws the outline of every hit box that is switched on.
class HitBoxView : public Component {
public:
    // Last frame's outlines hang under this view's own object as children, so they are destroyed
    // first and drawn afresh; without that, each frame would leave another set behind along the
    // path of a moving hit box. A collider switched off since then simply gets no new outline.
    void LateUpdate() override {
        for (const auto& old : Object().Children()) old->DestroyNow();
        for (const auto& attack : Scenes::FindComponents<Attack>()) {
            for (const auto& collider : attack->Object().GetAll<Collider>()) {
                if (collider->Enabled()) Draw(*collider);
            }
        }
    }

private:
    void Draw(const Collider& collider) {
        // Each probe starts far outside the collider, and the nearest point to it on the collider
        // becomes a corner of the line. For a box with half-sides of 0.5, a probe at about (49.6,
        // 6.5) from the centre gives the box's corner (0.5, 0.5). The loop runs to i = 48
        // inclusive, so the last point returns to the first and closes the outline.
        constexpr int sides = 48;
        const auto line = SceneObject::Create("Outline", &Object())->Add<LineRenderer>();
        line->SetSortingLayer("UI");
        line->SetWidth(0.0625f);
        line->SetColor(Color::Green);
        for (int i = 0; i <= sides; ++i)
            line->SetPoint(i,
                           collider.NearestPoint(collider.Center() + Geometry::GetCirclePositionVector(sides, i) * 50));
    }
};

}  // namespace

PLAYTEST_COMMAND("hitboxes") { SceneObject::Create("HitBoxView")->Add<HitBoxView>(); }

// shoot TEMPLATE X Y DX DY: sets off an unarmed attack object along a vector, whose length is a throw's or a burst's
// reach.
PLAYTEST_COMMAND("shoot") {
    const std::string id = words.Word();
    // Initialisers run left to right, so X Y is read before DX DY. With DX DY of 3 4, the length
    // is 5 and the direction (0.6, 0.8).
    const Vec2 position = words.Pair(), vector = words.Pair(), direction = vector.Normalized();
    const Ref<SceneObject> object = Instantiate(id, {.position = position});

    // Every kind found on the object is set up, and an object with none of them is merely placed.
    if (const auto projectile = object->Get<Projectile>()) projectile->Aim(direction);
    if (const auto wave = object->Get<Wave>()) wave->moveVector = direction;
    if (const auto burst = object->Get<ElementalBurst>()) burst->scaleValue = vector.Length();
    if (const auto thrown = object->Get<ThrownItem>()) thrown->targetPosition = position + vector;
    // The facing stays Right even for a vector that points left; only the direction follows it.
    if (const auto flask = object->Get<ThrownFireTrail>()) flask->Initialize("", "", direction, FacingDirection::Right);
    if (const auto seeker = object->Get<Seeker>()) seeker->SetDuration(5);
    if (const auto line = object->Get<TargetLine>()) {
        line->aimVector = direction;
        line->IsVisible(true);
    }
    if (object->Get<Beam>() || object->Get<FireBlast>() || object->Get<MeleeAttackObject>())
        object->SetRotation(Geometry::GetRotationQuaternion(direction));
    // The turn above comes first, so that a beam or a blast already faces along the vector as it
    // sets off. A length of exactly 1 still gives the plain blast, anything longer the circle.
    if (const auto beam = object->Get<IceBeam>()) beam->StartBeam();
    if (const auto blast = object->Get<FireBlast>()) vector.Length() > 1 ? blast->CircleBlast() : blast->Blast();
}
