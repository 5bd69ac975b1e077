// Box2D's step times its parts for a profile that the engine never reads, and reads the system's clock for it seven
// times for every island that it solves: a crowd of bodies that touch nothing is an island each, and those reads were
// more than a tenth of Box2D's step. The library calls its timer through its table of imports, so these definitions,
// which the engine's library exports, take the place of its own for the whole process, and its profile reads zero.
// Nothing that Box2D works out depends on its timer.

#include <box2d/b2_timer.h>

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
