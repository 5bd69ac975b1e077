/*
 * Makes the objects and pooled shots that a fight leaves in the world, and takes them back again.
 * Where a maker passes a ledger, Keep gathers what it made into the volley in progress, EndVolley
 * closes that volley, and TakeBack undoes closed volleys from the newest. A ledger records nothing
 * until Restart is called with true.
 */
#include "attacks/hazards.h"

#include "attacks/projectiles/projectile.h"
#include "core/spawning.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

class Template;

Ref<SceneObject> MakeHazardObject(const Template* source, SceneObject* parent, Vec2 position, Quat rotation) {
    return Spawning::MakeCopy(source, parent, position, rotation);
}

Ref<SceneObject> MakeHazardObject(std::string_view source, SceneObject* parent, Vec2 position, Quat rotation) {
    return Spawning::MakeCopy(source, parent, position, rotation);
}

Ref<Projectile> MakeShot(Entity* owner, const Template* source, Vec2 position, Quat rotation, SceneObject* parent,
                         HazardLedger* ledger) {
    const Ref<Projectile> shot = Projectile::CreateProjectile(owner, source, position, rotation, parent);
    if (shot && ledger) ledger->Keep(*shot);
    return shot;
}

// Without an owner the ownership test is skipped, so a shot that is not yet spent is reset whoever
// holds it.
void TakeBackHazard(SceneObject& made, const Entity* owner) {
    const Ref<Projectile> shot = made.Get<Projectile>();
    if (!shot) return made.Destroy();
    // It goes back to its pool, and may be another's by now.
    if (!shot->IsSpent() && (!owner || shot->parentEntity == owner)) shot->ResetProjectile();
}

// Only the records are dropped here; the objects they name stay in the world.
void HazardLedger::Restart(bool keep) {
    keeping = keep;
    inProgress.clear();
    volleys.clear();
}

void HazardLedger::Keep(SceneObject& made) {
    if (keeping) inProgress.emplace_back(&made);
}

void HazardLedger::EndVolley() {
    // A volley that made nothing is still pushed, as an empty list, so it counts as one in
    // TakeBack.
    if (keeping) volleys.push_back(std::exchange(inProgress, {}));
}

int HazardLedger::TakeBack(int count, const Entity* owner) {
    int takenBack = 0;
    // With three closed volleys and a count of five this returns 3. The volley in progress is not
    // touched.
    for (; takenBack < count && !volleys.empty(); ++takenBack) {
        for (SceneObject* made : volleys.back()) {
            if (made) TakeBackHazard(*made, owner);
        }
        volleys.pop_back();
    }
    return takenBack;
}
