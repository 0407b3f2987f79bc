// oxtree frames: a stream's coroutines stepped as the engine steps them, one Resume a frame.
#pragma once

#include "script/ast/tree_io.h"

#include <cstdint>
#include <string>

/// Compiles the stream and runs its static Main(), whose calls of step(name, coroutine) hand
/// coroutines over. Then, frame by frame from 1, resumes each coroutine still running once,
/// in the order handed over, and prints "FRAME NAME CURRENT" while it runs ("FRAME NAME" for a
/// "CoroutineVoid") and "FRAME NAME ends" when it has ended; before them, a machine handed to
/// the suspending wait(frames) is resumed once its frames have passed. False with the reason
/// when the stream does not compile, hands over nothing, or something still runs or waits
/// after frameLimit frames.
bool StepTreeStreamFrames(TreeStream& stream, int32_t frameLimit, std::string& error);
/// step(name, coroutine) among the globals, and wait(frames) given its frames; after the
/// stand-in registration.
void GiveFrameNatives();
