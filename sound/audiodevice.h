// The process's one OpenAL device and context, shared by sounds, engine voices and movies.
#pragma once

/// Opens the default device once per process (three attempts); later calls do nothing, also
/// after a failure. Safe to call from several threads.
void EnsureAudioDevice();
/// True when the set-up made a context current.
bool IsAudioContextOpen();
/// Releases the context and the device; runs at process exit.
void CloseAudioDevice();
