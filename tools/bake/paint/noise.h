#pragma once

namespace bake {

// A repeatable random number in [0, 1) for a grid point.
float Hash01(int x, int y = 0, int seed = 0);

// Smooth noise in [0, 1) with features one unit wide. A period above 0 makes it repeat along that axis.
float Noise(float x, float y, int seed = 0, int periodX = 0, int periodY = 0);

}  // namespace bake
