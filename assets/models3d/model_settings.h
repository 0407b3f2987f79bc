// What a model reads of its outfit's game.
#pragma once

class TQelObjRef;

/// The game's "GameNearestNeighborInterpolation"; false for an object outside a game.
bool ModelUsesNearestFilter(const TQelObjRef& outfit);
