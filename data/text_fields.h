// Field ids of the dialogs, texts and running texts, named as in the project file.
#pragma once

#include <cstdint>

enum TTextField : int32_t {
  // eDialogs, eDialogParts
  fDialogDialogParts = 202,
  fDialogPartText = 205,
  fDialogPartAnswerText = 286,
  fDialogPartReturn = 287,
  fDialogPartAltText = 465,
  fDialogPartAvailable = 317,
  fDialogPartValueOperator = 886,
  // eTexts
  fTextTextLanguages = 761,
  // eActiveTexts
  fTextRemainingText = 521,
  fTextCurrentText = 522,
  fTextTimeToWait = 524,
  fTextActive = 529,
  fTextWaitForAudio = 530,
  fTextSavedObject = 624,
  // the game object's fields that texts read
  fGameItems = 349,
  fGameTextOutput = 583,
  fGameTextSpeed = 646,
};
