// Field ids of the game's logic tables, named as in the project file.
#pragma once

#include <cstdint>

enum TGameField : int32_t {
  // eActions
  fActionExecutionType = 159,
  fActionFixture = 160,
  fActionCommand = 161,
  fActionActionParts = 162,
  // eActionParts
  fActionPartCommand = 179,
  fActionPartLink = 180,
  fActionPartPath = 181,
  fActionPartInt = 242,
  fActionPartAltLink = 290,
  fActionPartAltInt = 291,
  fActionPartAltInt2 = 591,
  fActionPartString = 654,
  fActionPartDisabled = 909,
  // eActiveActions
  fActionActionPartStarted = 488,
  fActionActionPartIndex = 489,
  fActionContinueWaitForEndIfElse = 490,
  fActionTimerStarted = 491,
  fActionPauseTime = 492,
  fActionSavedObject = 625,
  fActionSavedValue = 842,
  // eActionAreas, eAreaActions
  fActionAreaPolygon = 674,
  fActionAreaActions = 675,
  fAreaActionCharacter = 678,
  fAreaActionExecuteAlways = 679,
  fAreaActionAction = 680,
  // eConditions
  fConditionIsVariable = 193,
  fConditionValue = 194,
  fConditionReturnNegate = 195,
  fConditionOperator = 198,
  fConditionConditions = 844,
  fConditionConditionsNegate = 845,
  // eValues
  fValueInt = 328,
  fValueRandom = 345,
  fValueRandomMin = 346,
  fValueRandomMax = 347,
  fValueString = 632,
  fValueFloat = 805,
  // the game object's fields that decide an action's start values
  fGameRightClickAction = 337,
  fGameStartAction = 368,
};
