// The movie's sound on the thread "ffmpeg AL": its own OpenAL source fed with 16-bit samples
// at 22,050 Hz, kept in step with the master clock.
#pragma once

struct TMovieState;

/// Starts the thread once; false when it could not start.
bool MovieStartAudioOutput(TMovieState& state);
/// Joins the thread; the source and its buffers are gone afterwards.
void MovieStopAudioOutput(TMovieState& state);
