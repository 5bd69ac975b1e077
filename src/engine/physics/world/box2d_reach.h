#pragma once

class b2Body;
class b2Contact;
class b2World;

// What the solver reads and changes of Box2D beyond what its interface offers: whether a body lies so that a step
// would leave it as it stands, how often a contact stopped the last step's sweeps, its world's list of bodies, and
// whether the next step begins by looking for contacts or has moves to pair.
// Box2D's own fields are reached here alone (box2d_reach.cpp), so that a new version of it is checked in one place.
namespace Box2DReach {

// Whether the twin touches nothing: it may lie within a contact's margin of static solids, as a dove beside a wall,
// but meets none of them. Box2D pairs it with them then without solving them together, and a step that gives it no
// velocity leaves it where it was, as a step that finds it asleep does. `asFoundNow` works each contact out afresh
// where the two stand, as the next step would begin by doing: one made since the last step began has not been yet.
bool TouchesNothing(b2Body& twin, bool asFoundNow);

// Whether the twin touches no other body, meets static solids only but for the margins of dynamic bodies, took no
// sweep in the last step and holds no impulse against any solid, which the next step would begin from.
bool Calm(b2Body& twin);

// How many times the last step's sweeps stopped at the contact.
int SweepCount(const b2Contact& contact);

// Box2D keeps its bodies in a list, newest first, that each step walks four times whatever part a body takes, and lets
// a body in only at its head. Unlink takes a body off it, which no step then walks; the body must take no part in a
// step while it is off: switched off with no fixture, or asleep with no contact, and put back before it has one.
void Unlink(b2World& world, b2Body& body);
// Puts a body that Unlink took off back on its world's list, just before one that is on it.
void LinkBefore(b2World& world, b2Body& body, b2Body& next);

// Whether the world's next step begins by looking for new contacts.
bool& LooksForNewContacts(b2World& world);

// Whether the world holds fixtures made, moved or touched since it last paired what lies near them. Until then, each
// fixture that it may pair and whose margins overlap another's has its contact with it.
bool MovesWaiting(const b2World& world);

}  // namespace Box2DReach
