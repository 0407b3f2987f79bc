/*
 * Defines the global slot through which the script drawing settings are reached.
 */
#include "graphics/scriptgraphics.h"

TServiceSlot<TScriptGraphicsSettings> gScriptGraphicsSettings(L"script graphics settings");
