// The game's compiled action parts: the stored code of its block containers, loaded when the
// game starts into the game's classes and the class "__ActionPartsOX" with one static
// function "__ap<part id>" for each part that carries a block.
#pragma once

#include <cstdint>

class TQelObjList;

/// How long each step of a load took, in milliseconds.
struct TActionPartsTimes {
  int64_t decode = 0;
  int64_t check = 0;
  int64_t compile = 0;
  int64_t constructors = 0;
};

/// Decodes, checks and compiles the code of the block containers (table BlockContainers, in
/// order) and runs the static constructors, library ones first. Containers whose code can't be
/// read are logged and skipped; compile errors are logged and nothing of the load runs. The
/// times of the steps are logged, and given to times when asked.
void LoadActionParts(const TQelObjList& containers, TActionPartsTimes* times = nullptr);

/// Runs the static destructors of the loads' classes, in load and class order, each under the
/// script error guard: a failing one ends only itself.
void RunActionPartsStaticDestructors();

/// Forgets every load: its classes, enums and code records (tests).
void UnloadActionParts();
