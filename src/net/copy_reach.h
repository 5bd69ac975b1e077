#pragma once

// How far a device's copy of the other device's player may stand from where that device reports it: the copy glides
// after each reported place, a moment late, and snaps to it only from this far off. So the host takes a guest's word
// that its player stands by something, or touches or uses it, within this reach of where the host's copy stands.
inline constexpr float reachOfACopy = 10;
