// The console's trace switches as one set of bits: 1 the running animations, 2 the running
// actions, 4 pictures.
#pragma once

enum { kTraceAnimations = 1, kTraceActions = 2, kTracePictures = 4, kTraceAll = 7 };

int GetTraceFlags();
/// Also switches the animation and action traces; 0 clears them all.
void SetTraceFlags(int flags);
