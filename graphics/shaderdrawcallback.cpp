/*
 * Defines the one process-wide slot for the script's draw callback.
 */
#include "graphics/shaderdrawcallback.h"

TServiceSlot<TShaderDrawCallback> gShaderDrawCallback(L"shader draw callbacks");
