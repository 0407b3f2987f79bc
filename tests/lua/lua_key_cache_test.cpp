// The C-side cache of object field names: every name on every table gives its own field, values
// are read anew after writes from either side, and methods added later take the name over.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/quenvalineobject.h"
#include "data/typegroup.h"
#include "data/xmlnames.h"
#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;

struct TNamedField {
  std::string object, name;
  TQuenvalineObject* target;
  int32_t id, type;
};

bool IsNumber(int32_t type) { return type == ftInt || type == ftFloat; }

class LuaKeyCache : public ::testing::Test {
protected:
  LuaKeyCache() {
    const struct {
      const char* global;
      TQelObjRef* ref;
    } objects[] = {{"hall", &f.hall}, {"door", &f.door}, {"condition", &f.condition}, {"text", &f.text},
                   {"particle", &f.particle}};
    for (const auto& o : objects) {
      f.SetGlobal(o.global, *o.ref);
      TQuenvalineObject* object = o.ref->Get();
      const std::string singular = f.db.GetTableSingularName(object->GetKey().tableId, false);
      for (const auto& field : object->GetTypeGroup()->GetFields()) {
        const int32_t type = field->GetType();
        if (!field->IsActive() || field->GetOffset() < 0 || !(IsNumber(type) || type == ftBool)) continue;
        const char* xmlName = GetXMLNameChars(field->GetId());
        if (!xmlName) continue;
        // The whole name and the one without the table's prefix, where Lua resolves them to
        // this very field.
        std::vector<std::string> names = {xmlName};
        if (names[0].rfind(singular, 0) == 0 && names[0].size() > singular.size())
          names.push_back(names[0].substr(singular.size()));
        for (const std::string& name : names)
          if (ResolveLuaFieldName(&object, name.c_str()) == field->GetId())
            fields.push_back({o.global, name, object, field->GetId(), type});
      }
    }
  }

  // Reads every field by name, all tables interleaved, against the database's values.
  void CheckReads(const char* when) {
    std::string code = "local got = {";
    for (const TNamedField& field : fields) code += field.object + "['" + field.name + "'],";
    code += "} return got";
    ASSERT_EQ(luaL_loadstring(f.L, code.c_str()), LUA_OK);
    ASSERT_EQ(lua_pcall(f.L, 0, 1, 0), LUA_OK) << lua_tostring(f.L, -1);
    for (size_t i = 0; i < fields.size(); ++i) {
      const TNamedField& field = fields[i];
      lua_rawgeti(f.L, -1, static_cast<lua_Integer>(i + 1));
      if (field.type == ftBool)
        EXPECT_EQ(lua_toboolean(f.L, -1) != 0, field.target->GetBool(field.id)) << when << ": " << field.name;
      else
        EXPECT_EQ(lua_tonumber(f.L, -1), field.type == ftInt ? double(field.target->GetInt(field.id))
                                                             : double(field.target->GetFloat(field.id)))
            << when << ": " << field.object << "." << field.name;
      lua_pop(f.L, 1);
    }
    lua_pop(f.L, 1);
  }

  LuaGameFixture f;
  std::vector<TNamedField> fields;
};

TEST_F(LuaKeyCache, EveryNameReadsAndWritesItsOwnTablesFieldAfterWritesFromEitherSide) {
  // Enough names that some share a slot of the cache and replace each other there.
  ASSERT_GT(fields.size(), 100u);
  const auto write = [&](int32_t seed) {
    for (size_t i = 0; i < fields.size(); ++i) {
      const TNamedField& field = fields[i];
      const int32_t value = int32_t(i) * seed + 3;
      if (field.type == ftBool) field.target->SetBool(field.id, value % 2, smChangedSilent);
      else if (field.type == ftInt) field.target->SetInt(field.id, value, smChangedSilent);
      else field.target->SetFloat(field.id, float(value) * 0.5f, smChangedSilent);
    }
  };
  write(1);
  CheckReads("first reads");
  CheckReads("cached reads");
  write(7);
  CheckReads("after the database wrote");
  std::string code;
  for (size_t i = 0; i < fields.size(); ++i)
    if (IsNumber(fields[i].type))
      code += fields[i].object + "['" + fields[i].name + "'] = " + std::to_string(1000 + i) + "\n";
  f.Check(code);
  f.Check(code);  // the second time through the cache
  // A field named twice keeps the later write.
  std::map<std::pair<TQuenvalineObject*, int32_t>, size_t> last;
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].type == ftInt) last[{fields[i].target, fields[i].id}] = i;
  for (const auto& [field, i] : last)
    EXPECT_EQ(field.first->GetInt(field.second), int32_t(1000 + i)) << fields[i].object << "." << fields[i].name;
  CheckReads("after Lua wrote");
}

int Marker(lua_State* L) {
  lua_pushstring(L, "method");
  return 1;
}

TEST_F(LuaKeyCache, AMethodAddedLaterTakesOverANameThatWasAField) {
  f.Check("assert(hall.MusicVolume == hall:getInt(VSceneMusicVolume)) assert(hall.MusicVolume)");
  const luaL_Reg methods[] = {{"MusicVolume", Marker}, {nullptr, nullptr}};
  AddObjectMethods(f.L, methods);
  f.Check("assert(hall:MusicVolume() == 'method' and hall.MusicVolume == door.MusicVolume)");
  // Writes still resolve the name as a field.
  f.Check("hall.MusicVolume = 42 assert(hall:getInt(VSceneMusicVolume) == 42)");
}

TEST_F(LuaKeyCache, CachedNamesOnValuesThatAreNoObjectsGiveTheOldAnswers) {
  f.Check("local x = hall.MusicVolume, hall.name, hall.getInt");  // all three cached
  f.CheckErrors({
      {"getmetatable(getmetatable(hall)).new.__index(io.stdout, 'MusicVolume')", "Quenvaline.TQuenvalineObject expected"},
      {"getmetatable(getmetatable(hall)).new.__index({}, 'name')", "Quenvaline.TQuenvalineObject expected"},
  });
  // A method is handed out before the value is looked at, as it always was.
  f.Check("assert(getmetatable(getmetatable(hall)).new.__index(5, 'getInt') == hall.getInt)");
}

}  // namespace
