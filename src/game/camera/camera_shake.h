#pragma once

// A jolt of the view, for the hits and blasts that shake it, without the camera's header. At most four shakes run at
// once, unless the count is ignored.
void ShakeCamera(float intensityMultiplier = 1, bool ignoreShakeCount = false);
