#pragma once

// Whether that player holds the doctor's placebo, which makes every hit of the holder count as critical.
bool HoldsPlacebo(int playerID);
