/*
 * Gives melee swings a shared life: Awake gathers the parts and hooks up hits, Start plays the
 * sound, and Update watches the clip and the timer until one of them calls EndAttack. The parts
 * may be absent, so the code tests the attack before using it. Subclasses change the course by
 * overriding EndAttack and CheckCollision, both reached through virtual calls.
 */
#include "attacks/melee/melee_attack_object.h"

#include "attacks/projectiles/negate_projectiles.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* SlicingBarrage::Template() { return ::Template::Find("PlayerSkills/SlicingBarrage"); }
const ::Template* SlicingBarrage_Test::Template() {
    return ::Template::Find("Skills_External/Test/SlicingBarrage_Test");
}

REGISTER_COMPONENT(MeleeAttackObject);
REGISTER_COMPONENT(SlicingBarrage);
REGISTER_COMPONENT(SlicingBarrage_Test);

void MeleeAttackObject::Bind(Fields& f) {
    f("useAnimTime", useAnimTime)("endAnimTime", endAnimTime)("useLifeTime", useLifeTime)("lifeTime", lifeTime);
    f("audioID", audioID);
    // EndAttack is virtual, so a call through this binding reaches the subclass's version.
    f.Method("EndAttack", this, &MeleeAttackObject::EndAttack);
}

void MeleeAttackObject::Awake() {
    anim = Get<Animator>();
    sprite = Find<SpriteRenderer>("Sprite");
    attack = Find<Attack>("AttackBox");
    attackCol = Find<Collider>("AttackBox");
    negateScript = Find<NegateProjectiles>("AttackBox");
    // The pointer names the base method, but the call is virtual: a subclass's CheckCollision gets
    // the hits without registering itself.
    if (attack) attack->attackCollisionEventHandlers.Add(this, &MeleeAttackObject::CheckCollision);
    // useLifeTime is read here only once. A swing that turns it on later must also begin a timer
    // of its own, as the lightning fist does.
    if (useLifeTime) lifeStopwatchID = TimerService::Begin(lifeTime);
}

void MeleeAttackObject::Start() {
    if (!audioID.empty()) Sounds::PlayAt(audioID, Position());
}

void MeleeAttackObject::Update() {
    if ((useAnimTime && AnimPlayed(anim, endAnimTime)) || (useLifeTime && TimerService::Check(lifeStopwatchID)))
        EndAttack();
}

void MeleeAttackObject::EndAttack() {
    if (attack) attack->attackCollisionEventHandlers.Remove(this, &MeleeAttackObject::CheckCollision);
    DestroyObject();
}

void MeleeAttackObject::CheckCollision(Collider&) { collisionOccurred = true; }

void MeleeAttackObject::ChangeAttackLevel(int newLevel) const {
    if (attack) attack->ChangeAttackInfoLevel(newLevel);
}

void MeleeAttackObject::IncrementAttackLevel() const {
    // Without a record there is no level to count from; a record at level 2 is changed to level 3.
    if (attack && attack->atkInfo) ChangeAttackLevel(attack->atkInfo->skillLevel + 1);
}
