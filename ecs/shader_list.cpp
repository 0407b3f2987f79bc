/*
 * Defines the one global slot that holds the script shader list.
 */
#include "ecs/shader_list.h"

TServiceSlot<TScriptShaderList> gScriptShaderList(L"script shader list");
