// The sound engine's answer to the data upgrade: an audio-bus object's description rewritten
// in the current form by building it and saving it again.
#pragma once

/// Fills gAudioBusDescriber; the start-up calls it before a game is read.
void InstallAudioBusDescriber();
/// Empties it again at shutdown.
void UninstallAudioBusDescriber();
