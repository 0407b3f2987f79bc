// The game's script classes derived from AudioSource as generator classes of the sound engine:
// a generator bus that names one makes an object of it, whose FillBuffer writes the samples.
#pragma once

/// Registers each compiled game class derived from AudioSource that has a constructor without
/// parameters, under its name.
void RegisterScriptAudioSources();
/// Forgets the classes and releases the script objects of the generators still playing, which
/// then stay silent: the classes' code goes next.
void UnregisterScriptAudioSources();
