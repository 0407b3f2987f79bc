/*
 * Checks the lists of Lua handler names that TLuaHandlers keeps: adding a name twice leaves one
 * entry, order of first adding is kept, and removal reports whether the name was there. Mouse, key
 * and engine handlers take wide names, while main loop and action area handlers take byte strings
 * and share one table-driven test.
 */
#include "app/lua_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LuaHandlers, MouseKeyAndEngineNamesComeOnceAndRemovalKeepsTheOrder) {
  TLuaHandlers handlers;
  handlers.AddMouseEventHandler(L"onMouse", {1, 3});
  // The first registration wins: a second one under the same name is dropped along with its kinds,
  // so {1, 3} stays and 9 is not merged in. Names differ by case, which makes OnMouse an entry of
  // its own.
  handlers.AddMouseEventHandler(L"onMouse", {9});
  handlers.AddMouseEventHandler(L"OnMouse", {4});
  ASSERT_EQ(handlers.GetMouseEventHandlers().size(), 2u);
  EXPECT_EQ(handlers.GetMouseEventHandlers()[0].kinds, (std::vector<int>{1, 3}));
  EXPECT_TRUE(handlers.RemoveMouseEventHandler(L"onMouse"));
  EXPECT_FALSE(handlers.RemoveMouseEventHandler(L"onMouse"));
  ASSERT_EQ(handlers.GetMouseEventHandlers().size(), 1u);
  EXPECT_EQ(handlers.GetMouseEventHandlers()[0].name, L"OnMouse");

  for (const wchar_t* name : {L"a", L"b", L"a", L"c", L"b"}) handlers.AddKeyEventHandler(name);
  EXPECT_EQ(handlers.GetKeyEventHandlers(), (std::vector<TString>{L"a", L"b", L"c"}));
  EXPECT_TRUE(handlers.RemoveKeyEventHandler(L"b"));
  EXPECT_FALSE(handlers.RemoveKeyEventHandler(L"B"));
  EXPECT_EQ(handlers.GetKeyEventHandlers(), (std::vector<TString>{L"a", L"c"}));

  // Engine names go in wide and are kept as UTF-8, so U+00E9 reads back as the two bytes C3 A9.
  // Removal takes the wide form again and has to find the converted entry.
  for (const wchar_t* name : {L"onEvent", L"\u00e9v\u00e9nement", L"onEvent", L"\u00e9v\u00e9nement"})
    handlers.AddEngineEventHandler(name);
  EXPECT_EQ(handlers.GetEngineEventHandlers(), (std::vector<std::string>{"onEvent", "\xc3\xa9v\xc3\xa9nement"}));
  EXPECT_TRUE(handlers.RemoveEngineEventHandler(L"\u00e9v\u00e9nement"));
  EXPECT_FALSE(handlers.RemoveEngineEventHandler(L"\u00e9v\u00e9nement"));
}

TEST(LuaHandlers, MainLoopAndActionAreaNamesComeOnceInOrderAndRemovalReportsWhetherItWasThere) {
  TLuaHandlers handlers;
  using Add = void (TLuaHandlers::*)(const std::string&);
  using Remove = bool (TLuaHandlers::*)(const std::string&);
  struct Case {
    Add add;
    Remove remove;
    std::vector<std::string>& (TLuaHandlers::*list)();
  };
  const Case cases[] = {
      {&TLuaHandlers::AddMainLoopHandler, &TLuaHandlers::RemoveMainLoopHandler, &TLuaHandlers::GetMainLoopHandlers},
      {&TLuaHandlers::AddActionAreaHandler, &TLuaHandlers::RemoveActionAreaHandler,
       &TLuaHandlers::GetActionAreaHandlers},
  };
  // Both rounds use one object and the same names. The second still finds exactly a, b and c,
  // which shows that the two lists do not share entries.
  for (const Case& c : cases) {
    (handlers.*c.add)("a");
    (handlers.*c.add)("b");
    (handlers.*c.add)("a");
    (handlers.*c.add)("c");
    EXPECT_EQ((handlers.*c.list)(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE((handlers.*c.remove)("A"));  // byte for byte
    EXPECT_TRUE((handlers.*c.remove)("b"));
    EXPECT_FALSE((handlers.*c.remove)("b"));
    EXPECT_EQ((handlers.*c.list)(), (std::vector<std::string>{"a", "c"}));
  }
}

}  // namespace
