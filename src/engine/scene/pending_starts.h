#pragma once

// Gives each component made since the frame's Starts ran its Start now, in the order that the next frame would, and
// those that these make in turn. For a routine that makes objects and must have them started before it goes on within
// the same frame.
void RunPendingStarts();
