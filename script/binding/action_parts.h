// The game's compiled action parts: the stored code of its block containers, loaded when the
// game starts into the game's classes and the class "__ActionPartsOX" with one static
// function "__ap<part id>" for each part that carries a block.
#pragma once

#include <cstdint>

class TQelObjList;

/// Decodes, checks and compiles the code of the block containers (table BlockContainers, in
/// order) and runs the static constructors, library ones first. Containers whose code can't be
/// read are logged and skipped; compile errors are logged and nothing of the load runs.
void LoadActionParts(const TQelObjList& containers);

/// Forgets every load: its classes, enums and code records (tests).
void UnloadActionParts();
