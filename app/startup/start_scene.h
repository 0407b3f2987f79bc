// The start scene named on the command line: the game's start actions run to their end first,
// then the current character enters that scene.
#pragma once

#include "base/tstring.h"

class TActionGameControl;

/// An unknown name changes nothing.
void EnterStartScene(TActionGameControl& control, const TString& name);
