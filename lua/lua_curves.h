// The object methods curveAt, curveDirection and curveDerivate of curve objects.
#pragma once

struct lua_State;

void RegisterCurveMethods(lua_State* L);
