// The sound engine's answer to the data upgrade: an audio-bus object's description rewritten
// in the current form by building it and saving it again.
#pragma once

class TAudioBusDescriber;

/// The engine's describer, which the start-up hands to the game database before a game is read.
TAudioBusDescriber& EngineBusDescriber();
