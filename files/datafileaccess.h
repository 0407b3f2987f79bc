// Hands the data side its game-file queries (text speech and lip-sync files).
#pragma once

class TGameFileAccess;

/// The file layer's answers, which the start-up hands to the game database before texts run.
TGameFileAccess& FileLayerGameAccess();
