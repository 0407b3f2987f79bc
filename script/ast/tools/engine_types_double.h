// A stand-in for the engine binding's registration of types, for checks run without the
// engine: the basic type names and an empty native class of members for each basic kind.
#pragma once

/// Fills BasicTypeNames and BasicTypeClasses; repeated calls register the same classes again.
void RegisterEngineTypesDouble();
