#pragma once

// How many players a game holds at most: two on one device, or one on each of two.
inline constexpr int maxPlayerCount = 2;
