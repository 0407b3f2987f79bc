// The game's Lua globals through a savegame: what is kept, how it comes back, and saved
// functions as Debian's lua5.3 dumps them, loaded again only with their digest.
#include <gtest/gtest.h>

#include <functional>

#include "base/base64.h"
#include "data/qelobjlist.h"
#include "data/table.h"
#include "lua/saved_state.h"
#include "tests/lua/lua_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/saved_variable.h"
#include "tests/support/support.h"

namespace {

using luatest::LuaGameFixture;

// Saves the globals of a live Lua state into the database's script variables and restores them,
// checking both the stored objects and the state afterwards. SaveLuaState writes one variable per
// kept entry, with a table's entries linked below it; Saved and Value walk those objects, while
// Run and Eval look at the Lua side. Other tests skip the saver and build variables by hand with
// Variable and Chain, so that RestoreLuaState meets layouts of their choosing. The path of the key
// file for function digests is set outside the fixture object, so the constructor points it into
// the test's own directory and the destructor resets it.
class SavedLuaState : public testing::Test, public LuaGameFixture {
protected:
  using LuaGameFixture::Run;
  SavedLuaState() { SetSavedFunctionKeyFile(FromUTF8(dir_.File("savegame.key"))); }
  ~SavedLuaState() override { SetSavedFunctionKeyFile(TString()); }

  // The saved variable of that name among the children of parent (null: the globals).
  TQelObjRef Saved(const char* name, const TQelObjRef& parent = TQelObjRef()) {
    // A null parent means the globals, so a nested call such as Saved("a", Saved("deep")) searches
    // the globals if the outer lookup finds nothing.
    TQelObjList list;
    if (parent.IsNull()) db.GetTableObjects(eScriptVariables, list, false);
    else parent.GetLinkList(fScriptVariableItems, kStoredOrder, list);
    // Nested variables live in the same database table as globals, so at the top level the name
    // alone is not enough and the global flag must be set too. The first match wins.
    for (TQuenvalineObject* object : list)
      if (std::string(object->GetName().CStr()) == name && (!parent.IsNull() || object->GetBool(fScriptVariableIsGlobalVar)))
        return TQelObjRef(object);
    return TQelObjRef();
  }
  // The value of a Lua expression as text (tostring), with its math.type or type.
  std::string Eval(const std::string& expression) {
    // The expression is pasted in three times and so must have no side effects. math.type gives
    // nil for anything but a number, which lets type() answer instead: 2.5 reads "2.5 float", a
    // missing global "nil nil". The text travels through the global "result", which stays set.
    EXPECT_EQ(Run("result = tostring(" + expression + ") .. ' ' .. (math.type(" + expression + ") or type(" +
                  expression + "))"),
              "");
    lua_getglobal(L, "result");
    // Lua owns the characters, so they are copied before the pop may let them be collected.
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return text;
  }
  std::string Value(const TQelObjRef& variable) { return variable.GetStringRaw(fScriptVariableValue).CStr(); }
  // A saved variable as a savegame from anyone may hold it: a global when parent is null.
  TQelObjRef Variable(const TQelObjRef& parent, const char* name, int valueType, int keyType = LUA_TSTRING) {
    return testsupport::MakeSavedVariable(db, parent, name, valueType, keyType);
  }
  // A chain of tables "next" that many levels below the global g.
  void Chain(int levels) {
    // Each pass hangs a new table below the last one, so Chain(10) gives g and ten tables under
    // it.
    TQelObjRef level = Variable(TQelObjRef(), "g", LUA_TTABLE);
    for (int i = 0; i < levels; ++i) level = Variable(level, "next", LUA_TTABLE);
  }

  testsupport::TempDir dir_;
};

TEST_F(SavedLuaState, GlobalsComeBackWithTheirValues) {
  TQelObjRef target = db.CreateObjectWithId(4, TObjectKey(12, 4), 0);
  SetGlobal("obj", target);
  ASSERT_EQ(Run("t = {10, 20}; f = 2.5; n = 7; s = 'text'; yes = true; keys = {[1.5] = 'half', [3] = 'three'}"), "");
  SaveLuaState(db);

  const TQelObjRef f = Saved("f"), t = Saved("t");
  ASSERT_FALSE(f.IsNull());
  EXPECT_EQ(f.GetInt(fScriptVariableKeyType), LUA_TSTRING);
  EXPECT_EQ(f.GetInt(fScriptVariableValueType), LUA_TNUMBER);
  EXPECT_EQ(Value(f), "2.5");
  ASSERT_FALSE(t.IsNull());
  EXPECT_EQ(t.GetInt(fScriptVariableValueType), LUA_TTABLE);
  // Only the two array entries count; the length of a table is not stored as an item.
  EXPECT_EQ(t.GetListCount(fScriptVariableItems), 2);
  // A number key is stored as text in the name, here "2", and the key type is what tells it from
  // the string key "2".
  EXPECT_EQ(Saved("2", t).GetInt(fScriptVariableKeyType), LUA_TNUMBER);
  // An object is saved as a reference in text form, with the second number of its key (12, 4)
  // written first.
  EXPECT_EQ(Value(Saved("obj")), "(4,12)");
  EXPECT_EQ(Saved("obj").GetInt(fScriptVariableValueType), LUA_TUSERDATA);

  // A running game that changed meanwhile: an existing table keeps its other fields.
  ASSERT_EQ(Run("t = {x = 'kept'}; f = nil; n = nil; s = nil; yes = nil; obj = nil; keys = nil"), "");
  // The restore merges into t instead of replacing it: t.x survives beside the restored t[1] and
  // t[2].
  RestoreLuaState(db);
  const struct {
    const char* expression;
    // Numbers come back as floats, so the integer 7 reads 7.0. Lookups such as t[1] still work
    // because Lua turns a float key with a whole value into an integer key. keys[1] stays nil:
    // sparse keys keep their places and are not renumbered.
    const char* value;
  } cases[] = {{"t[1]", "10.0 float"}, {"t[2]", "20.0 float"}, {"t.x", "kept string"}, {"f", "2.5 float"},
               {"n", "7.0 float"}, {"s", "text string"}, {"yes", "true boolean"}, {"keys[1.5]", "half string"},
               {"keys[3]", "three string"}, {"keys[1]", "nil nil"}};
  for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
  // Eval would only give the text of the userdata, so the object is read from the stack and
  // compared by its key.
  lua_getglobal(L, "obj");
  TQelObjRef restored;
  ASSERT_TRUE(LuaToObjectRef(restored, -1));
  lua_pop(L, 1);
  EXPECT_EQ(restored.GetKey(), TObjectKey(12, 4));
}

TEST_F(SavedLuaState, LeavesOutWhatIsNotTheGamesOwnData) {
  // Each global covers one rule: a table marked _temporary_, a global function, an addition to a
  // library table, entries with an unsupported key or value type, and the same kind of function
  // with and without the _savefunctions_ mark.
  ASSERT_EQ(Run("temp = {_temporary_ = true, x = 1}\n"
                "function global() end\n"
                "string.extra = 1\n"
                "mixed = {[true] = 1, co = coroutine.create(function() end), kept = 1}\n"
                "holder = {_savefunctions_ = true, fn = function() end}\n"
                "plain = {fn = function() end}"),
            "");
  SaveLuaState(db);
  for (const char* name : {"temp", "global", "string", "print"}) EXPECT_TRUE(Saved(name).IsNull()) << name;
  // Only "kept" remains; the entry under the boolean key and the coroutine are dropped without
  // losing the table around them.
  EXPECT_EQ(Saved("mixed").GetListCount(fScriptVariableItems), 1);
  EXPECT_EQ(Saved("fn", Saved("holder")).GetInt(fScriptVariableValueType), LUA_TFUNCTION);
  EXPECT_TRUE(Saved("fn", Saved("plain")).IsNull());
}

TEST_F(SavedLuaState, SelfReferenceIsCutOffWithOneMessage) {
  ASSERT_EQ(Run("loop = {}; loop.self = loop; deep = {a = {b = {}}}"), "");
  testsupport::TLogCapture log;
  SaveLuaState(db);
  const std::string message = "The whole lua table 'loop' was not saved because there are more than 10 nested levels.";
  const std::string bytes = log.Bytes();
  ASSERT_NE(bytes.find(message), std::string::npos) << bytes;
  // The second search starts one character after the first hit, so it finds the message only if it
  // was logged twice.
  EXPECT_EQ(bytes.find(message, bytes.find(message) + 1), std::string::npos) << bytes;
  // Nine levels below the global are kept, the tenth is empty.
  TQelObjRef level = Saved("loop");
  // The walk ends at the first table without a "self" entry. The global plus nine entries makes
  // ten tables.
  int depth = 0;
  while (!(level = Saved("self", level)).IsNull()) ++depth;
  EXPECT_EQ(depth, 9);
  // Cutting off one global does not affect the others: "deep" is saved with all its levels.
  EXPECT_FALSE(Saved("b", Saved("a", Saved("deep"))).IsNull());
  EXPECT_EQ(lua_gettop(L), 0);
}

// Savegames are shared and edited: saved tables that the saver never writes are refused whole
// before any of them reaches Lua, however they are laid out.
TEST_F(SavedLuaState, HostileSavedTablesAreRefusedAndLeaveTheStateAsItWas) {
  struct Case {
    const char* name;
    // Runs inside the loop below, after the variables of the previous case are cleared; building
    // earlier would lose the tables to that clearing.
    std::function<void()> build;
    const char* why;
  } cases[] = {
      {"a cycle through the global",
       [&] {
         TQelObjRef global = Variable(TQelObjRef(), "g", LUA_TTABLE);
         TQelObjRef inner = Variable(global, "inner", LUA_TTABLE);
         TQelObjList items;
         // The inner table lists the global that holds it, so following the items would never end.
         items.PushBack(global.Get());
         ASSERT_TRUE(inner.SetLinkList(fScriptVariableItems, items, false));
       },
       "holds a table that refers to itself or is shared"},
      {"two tables that expand to 2^40 entries",
       [&] {
         TQelObjRef global = Variable(TQelObjRef(), "g", LUA_TTABLE);
         TQelObjList level;
         level.PushBack(global.Get());
         // Both tables of a level link to the same two tables of the next, so 80 objects below g
         // are enough while the number of paths doubles each time: 2, 4, 8, up to 2^40 at the last
         // level. A check that walked every path would not finish.
         for (int depth = 0; depth < 40; ++depth) {
           TQelObjList next;
           for (const char* name : {"a", "b"}) next.PushBack(Variable(TQelObjRef(), name, LUA_TTABLE).Get());
           for (TQuenvalineObject* parent : level) ASSERT_TRUE(TQelObjRef(parent).SetLinkList(fScriptVariableItems, next, false));
           // Made without a parent, these tables start out as globals. Clearing the flag leaves g
           // as the only global of the structure, the name the expected message gives.
           for (TQuenvalineObject* table : next) table->SetBool(fScriptVariableIsGlobalVar, false, smAlways);
           level = next;
         }
       },
       "holds a table that refers to itself or is shared"},
      {"tables 1,000 deep", [&] { Chain(1000); }, "holds tables nested too deeply"},
      {"tables 100,000 deep", [&] { Chain(100000); }, "holds tables nested too deeply"},
      {"a NaN key",
       [&] {
         // The key is stored as the text "nan" with the number type, so it converts to NaN, which
         // Lua does not accept as a table key.
         TQelObjRef item = Variable(Variable(TQelObjRef(), "g", LUA_TTABLE), "nan", LUA_TSTRING, LUA_TNUMBER);
         item.SetStringRaw(fScriptVariableValue, TCharString("x"), smAlways);
       },
       "has a key that is not a number (NaN)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db.ClearSavegameTable(eScriptVariables);
    ASSERT_EQ(Run("g = nil; kept = 'as it was'"), "");
    // A harmless variable beside the bad one. It differs from the running value, so "as it was"
    // afterwards proves that one bad global stops the whole restore.
    Variable(TQelObjRef(), "kept", LUA_TSTRING).SetStringRaw(fScriptVariableValue, TCharString("restored"), smAlways);
    c.build();
    testsupport::TLogCapture log;
    // The restore is called although the check said no, since it has to refuse by itself as well.
    // The capture spans both calls.
    EXPECT_FALSE(CanRestoreLuaState(db));
    RestoreLuaState(db);
    EXPECT_NE(log.Bytes().find(std::string("the saved variable 'g' ") + c.why), std::string::npos) << log.Bytes();
    EXPECT_EQ(Eval("g"), "nil nil");
    EXPECT_EQ(Eval("kept"), "as it was string");
    EXPECT_EQ(lua_gettop(L), 0);
  }
  db.ClearSavegameTable(eScriptVariables);
  Chain(10);  // as deep as the saver writes
  EXPECT_TRUE(CanRestoreLuaState(db));
  RestoreLuaState(db);
  // type() is used because the text of a table itself would contain an address.
  EXPECT_EQ(Eval("type(g.next.next.next.next.next.next.next.next.next.next)"), "table string");
}

// The restore stores into tables the running game made, whose metamethods may fail.
TEST_F(SavedLuaState, AnErrorInTheRestoreIsLoggedAndTheGameGoesOn) {
  Variable(Variable(TQelObjRef(), "t", LUA_TTABLE), "inner", LUA_TTABLE);
  // __index runs only when a missing field is read, so the logged text shows that the restore
  // looks up t.inner in the running table before filling it.
  ASSERT_EQ(Run("t = setmetatable({}, {__index = function() error('no such field') end})"), "");
  testsupport::TLogCapture log;
  RestoreLuaState(db);
  EXPECT_NE(log.Bytes().find("The savegame's Lua state was not restored whole: "), std::string::npos) << log.Bytes();
  EXPECT_NE(log.Bytes().find("no such field"), std::string::npos) << log.Bytes();
  EXPECT_EQ(lua_gettop(L), 0);
  // The state must still run chunks after the caught error.
  EXPECT_EQ(Run("ok = 1"), "");
}

TEST_F(SavedLuaState, FunctionsAreLuaDumpsLoadedOnlyWithTheirDigest) {
  const std::string source = "holder = {_savefunctions_ = true, twice = function(a) return a * 2 end}\n";
  const std::string file = dir_.File("chunk.lua");
  testsupport::WriteFileBytes(file, source);
  // A dump contains the chunk name and line numbers, so the source is loaded here under "=saved",
  // the name the reference command uses too. Run would name it "=test" and the bytes would differ.
  ASSERT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "=saved"), LUA_OK);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK);
  SaveLuaState(db);
  const TQelObjRef twice = Saved("twice", Saved("holder"));
  const auto reference = testsupport::RunCommand(
      "lua5.3 -e \"load(io.open('" + file + "'):read('a'), '=saved')() io.write(string.dump(holder.twice))\" | base64 -w0");
  ASSERT_EQ(reference.exitCode, 0);
  // A pipeline reports the exit code of its last command, so a failing lua5.3 would still end in 0
  // and only the empty output would show it.
  EXPECT_FALSE(reference.output.empty());
  EXPECT_EQ(Value(twice), reference.output);
  // The digest beside it is Python's HMAC-SHA1 of the chunk under the key file's bytes.
  testsupport::WriteFileBytes(dir_.File("keyed_digest.py"),
                              "import base64, hashlib, hmac, sys\n"
                              "key = open(sys.argv[1], 'rb').read()\n"
                              "print(hmac.new(key, base64.b64decode(sys.argv[2]), hashlib.sha1).hexdigest(), end='')\n");
  const auto digest =
      testsupport::RunPythonScript(dir_.File("keyed_digest.py"), {dir_.File("savegame.key"), Value(twice)});
  ASSERT_EQ(digest.exitCode, 0);
  // The digest is stored as a child of the function's own variable.
  EXPECT_EQ(Value(Saved("_digest_", twice)), digest.output);

  struct Case {
    const char* name;
    bool tamper;
    bool otherKey;
    // A loaded function answers 21 * 2 as "42 integer". When it is refused, the expression yields
    // the name of a type instead, which is itself a string.
    const char* result;
  } cases[] = {{"as saved", false, false, "42 integer"},
               {"another player's key", false, true, "string"},
               {"bytecode changed", true, false, "string"}};
  // The cases share one saved variable, and the changed bytecode stays in it, so that case has to
  // come last.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string chunk = Base64Decode(Value(twice));
    // One flipped bit near the end keeps the size the same and leaves the stored digest as it was.
    if (c.tamper) chunk[chunk.size() - 3] ^= 1;
    TQelObjRef variable = twice;
    variable.SetStringRaw(fScriptVariableValue,
                          TCharString(Base64Encode(reinterpret_cast<const unsigned char*>(chunk.data()),
                                                   static_cast<int>(chunk.size()))
                                          .c_str()),
                          smAlways);
    if (c.otherKey) SetSavedFunctionKeyFile(FromUTF8(dir_.File("other.key")));
    // Because a restore merges into existing tables, a holder left over from before could answer
    // with its old function.
    ASSERT_EQ(Run("holder = nil"), "");
    RestoreLuaState(db);
    const std::string result = Eval(std::string("type(holder.twice) == 'function' and holder.twice(21) or ") +
                                    "type(holder.twice)");
    EXPECT_NE(result.find(c.result), std::string::npos) << result;
    SetSavedFunctionKeyFile(FromUTF8(dir_.File("savegame.key")));
  }
}

}  // namespace
