// The read thread "ffmpeg Read": opens the input, chooses the streams and fills the queues.
#pragma once

#include <string>

struct TMovieState;

/// Starts the read thread on the file; false (and the state's threads stopped) when it
/// cannot start. The input opens on that thread.
bool MovieStreamOpen(TMovieState& state, const std::string& fileName);
int MovieReadThread(void* state);
