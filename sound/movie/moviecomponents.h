// Opening and closing a movie stream's decoder, under the codec mutex.
#pragma once

struct AVFormatContext;
struct TMovieState;

/// Opens the stream's decoder and starts its thread: 0 for video and subtitles, the hardware
/// buffer size for audio, negative (logged) on failure.
int MovieOpenComponent(TMovieState& state, AVFormatContext* input, int streamIndex);
/// Stops and frees the decoder of a kind (TMovieStreamKind) and discards its stream.
void MovieCloseComponent(TMovieState& state, AVFormatContext* input, int kind);
