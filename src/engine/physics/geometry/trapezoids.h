#pragma once

#include <vector>

class Convex;
struct Vec2;

// Cuts the area inside closed outlines into trapezoids with level tops and bottoms; a tile map comes out as rectangles.
// A point is inside when an odd number of outlines surround it. Outlines may touch, but not cross.
std::vector<Convex> CutIntoTrapezoids(const std::vector<std::vector<Vec2>>& outlines);
