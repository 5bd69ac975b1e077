#pragma once

// Which contacts an attack's hit box is paired for, where nothing but the attack reads them: the attack strikes only
// the hurt boxes that its record names.

#include "engine/physics/collider_kinds.h"

class Attack;
class Collider;
class Component;
class SceneObject;

// Whether the attack alone hears what its hit box touches: no other component from the hit box's object up to `top`
// listens for its triggers. The contacts go to the hit box's object and to its body's, which lies at or above it.
bool OnlyTheAttackHears(const Attack& attack, const SceneObject& top);

// Whether the component alone hears what the collider touches: nothing else on the collider's object or on its body's
// listens for its triggers.
bool OnlyItHears(const Component& hearer, const Collider& collider);

// The kind of an area effect's hit box, which no name takes and no record names: a shot's wall collider does not feel
// it, and neither a shot nor another area effect is paired with it.
ColliderKinds::Mask AreaHitBoxes();

// The kind of a projectile's hit box and wall collider, whatever their names: a trigger whose handlers read nothing of
// shots seeks every kind but this one, and is then paired only with the shots that seek it.
ColliderKinds::Mask ShotParts();

// The kind of a wave's detector, with which it feels for other waves, which no name takes either: a shot does not feel
// it.
ColliderKinds::Mask WaveDetectors();

// While the attack alone hears (up to `top`), tells its hit box the area effects' kind and has it seek only what the
// attack's record names, and nothing while it has none, so that the shots flying through a burst are not paired with
// it. Call it at every physics step while the hit box is on: the hit box forgets it each time that it is switched on,
// a record may come or change, and another listener may come, for whom it seeks everything again. Pass what the last
// call returned, which says whether the hit box sought nothing: one that comes to have a record is switched off and
// on, so that what it overlaps begins a contact and is struck.
bool KeepAreaHitBoxToItsTargets(Attack& attack, const SceneObject& top, bool toldAsSight);

// The same for a hit box that keeps no note of whether it was told to seek nothing: one without a record is left as it
// is.
void KeepArmedAreaHitBoxToItsTargets(Attack& attack, const SceneObject& top);
