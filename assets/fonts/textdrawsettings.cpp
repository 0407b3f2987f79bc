/*
 * Defines the slot through which text drawing finds the installed settings.
 */
#include "assets/fonts/textdrawsettings.h"

TServiceSlot<TTextDrawSettings> gTextDrawSettings(L"text draw settings");
