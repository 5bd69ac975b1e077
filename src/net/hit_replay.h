#pragma once

// A guest holds for a moment a hit of the host's that names a thing it has not yet got: the host's word of a chest
// and a blow that opens it can come in one frame, as after a stall, and the chest takes its name as it starts, a
// frame later. Each frame shows the held hits whose things have come, before the host's words of breaks are taken up,
// so that the blow shows before the opening, as on the host; those held longer than a moment, or from a floor that
// has gone, go unshown.
void ShowHeldHits();
