// The start scene named on the command line: the game's start actions run to their end first,
// then the current character enters that scene.
#pragma once

#include "base/tstring.h"

class TRunningActions;

/// An unknown name changes nothing; the actions' game control changes the scene.
void EnterStartScene(TRunningActions& actions, const TString& name);
