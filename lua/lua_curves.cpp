// The curve methods of curve objects: the point, the direction and the derivative at a position.
#include "lua/lua_curves.h"

#include <lua.hpp>

#include "data/game/game_curves.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "lua/lua_convert.h"
#include "lua/lua_object.h"

namespace {

// The curve of the object argument and the position after it; raises for another object.
const TCurve& CheckCurve(lua_State* L, float& position) {
  TQuenvalineObject* object = *CheckObjectArg(L, 1, true);
  position = static_cast<float>(luaL_checknumber(L, 1));
  if (!object || object->IsNull() || object->GetKey().tableId != eCurves) {
    lua_pushliteral(L, "expected curve object");
    lua_error(L);
  }
  return GetCurveForObject(TQelObjRef(object));
}

int CurveAt(lua_State* L) {
  float position = 0;
  const TCurve& curve = CheckCurve(L, position);
  PushPoint(L, CurvePointAt(curve, position));
  return 1;
}

int CurveDirection(lua_State* L) {
  float position = 0;
  const TCurve& curve = CheckCurve(L, position);
  lua_pushnumber(L, CurveDirectionAt(curve, position));
  return 1;
}

int CurveDerivate(lua_State* L) {
  float position = 0;
  const TCurve& curve = CheckCurve(L, position);
  const TFloatPoint derivative = CurveDerivativeAt(curve, position);
  lua_createtable(L, 0, 2);
  lua_pushnumber(L, derivative.x);
  lua_setfield(L, -2, "x");
  lua_pushnumber(L, derivative.y);
  lua_setfield(L, -2, "y");
  return 1;
}

}  // namespace

void RegisterCurveMethods(lua_State* L) {
  static const luaL_Reg kMethods[] = {
      {"curveAt", CurveAt}, {"curveDirection", CurveDirection}, {"curveDerivate", CurveDerivate}, {nullptr, nullptr},
  };
  AddObjectMethods(L, kMethods);
}
