// Opening and closing a movie stream's decoder, under the codec mutex.
#pragma once

struct AVFormatContext;
struct TMovieState;

/// Decode threads for a video of this size and rate: one for small movies, more as the pixels
/// a second grow, never more than the cores.
int MovieDecodeThreads(int width, int height, double framesPerSecond, long cores);
/// Opens the stream's decoder and starts its thread: 0 for video and subtitles, the hardware
/// buffer size for audio, negative (logged) on failure.
int MovieOpenComponent(TMovieState& state, AVFormatContext* input, int streamIndex);
/// Stops and frees the decoder of a kind (TMovieStreamKind) and discards its stream.
void MovieCloseComponent(TMovieState& state, AVFormatContext* input, int kind);
