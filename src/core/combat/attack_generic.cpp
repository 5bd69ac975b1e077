/*
 * Runs a pooled hit box through one strike at a time. The overloads given a skill or a record arm
 * `attack` first, then hand over to the one that takes only a shape, which sizes its collider and
 * calls Strike. Strike places and wakes the object and starts EnableForSeconds, which switches the
 * collider on, waits and ends in Reset. An enabled collider marks a strike under way, and a new
 * call that finds one is dropped with a warning.
 */
#include "core/combat/attack_generic.h"
#include "core/combat/attack.h"
#include "core/motion/follow_transform.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

struct AttackInfo;

REGISTER_COMPONENT(AttackGeneric);

void AttackGeneric::Awake() {
    attack = Get<Attack>();
    circleCollider = Get<CircleCollider>();
    boxCollider = Get<BoxCollider>();
    followScript = Get<FollowTransform>();
}

void AttackGeneric::Start() {
    // Strike clears the flag, so a strike begun before Start has run is not put away by it.
    if (std::exchange(initReset, false)) Reset();
}

void AttackGeneric::Reset() {
    attack->knockbackOverwriteVector = {};
    followScript->followTransform = nullptr;
    circleCollider->SetEnabled(false);
    boxCollider->SetEnabled(false);
    Object().SetActive(false);
}

// The pool has come round to a copy that is still striking. That strike goes on, and the new one is dropped.
bool AttackGeneric::WarnIfBusy() const {
    const bool busy = circleCollider->Enabled() || boxCollider->Enabled();
    if (busy) Log::Warning("WARNING: RECYCLED GENERIC ATTACK!");
    return busy;
}

void AttackGeneric::CircleAttack(Vec2 position, float radius, float seconds) {
    if (WarnIfBusy()) return;
    circleCollider->SetRadius(radius);
    Strike(*circleCollider, position, seconds);
}

void AttackGeneric::CircleAttack(Vec2 position, std::string_view category, std::string_view skillID, int level,
                                 bool ultimate, float radius, float seconds) {
    // Checked before arming, or a dropped call would change the record under the strike still
    // going on.
    if (WarnIfBusy()) return;
    attack->SetAttackInfo(category, skillID, level, ultimate);
    CircleAttack(position, radius, seconds);
}

void AttackGeneric::CircleAttack(Vec2 position, const AttackInfo& record, float radius, float seconds) {
    if (WarnIfBusy()) return;
    attack->SetAttackInfo(record);
    CircleAttack(position, radius, seconds);
}

void AttackGeneric::RectAttack(Vec2 position, const Rectangle& shape, float seconds) {
    if (WarnIfBusy()) return;
    Object().SetLocalAngle(shape.angle);
    boxCollider->SetSize(shape.size);
    boxCollider->SetOffset(shape.offset);
    Strike(*boxCollider, position, seconds);
}

void AttackGeneric::RectAttack(Vec2 position, std::string_view skillID, std::string_view category, int level,
                               bool ultimate, const Rectangle& shape, float seconds) {
    if (WarnIfBusy()) return;
    // The category goes first again here. Both are string views, so the compiler would not notice
    // a mix-up.
    attack->SetAttackInfo(category, skillID, level, ultimate);
    RectAttack(position, shape, seconds);
}

void AttackGeneric::Strike(Collider& shape, Vec2 position, float seconds) {
    initReset = false;
    attack->collider = shape;
    SetPosition(position);
    Object().SetActive(true);
    StartRoutine(EnableForSeconds(shape, seconds));
}

Routine AttackGeneric::EnableForSeconds(Ref<Collider> shape, float seconds) {
    shape->SetEnabled(true);
    // Any length of 0 or less lasts just until the contacts have come.
    if (seconds > 0) {
        co_await Seconds(seconds);
    } else {
        co_await Attack::WaitForContacts();
    }
    Reset();
}
