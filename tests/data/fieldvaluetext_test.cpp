// The text form of field values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/fieldvalue.h"
#include "tests/data/fakes.h"

namespace {

using datatest::TFakeLinkDatabase;
using datatest::TStored;

// The name is printed when a case fails. An empty fill function tests the start value of its type.
struct TextCase {
  const char* name;
  int32_t type;
  std::function<void(void*)> fill;
  const wchar_t* text;
};

// Rects show their last pixel, not their size: x 10 with width 5 ends at 10 + 5 - 1 = 14, y 20
// with height 3 at 22. Floats in a list have two decimals ("0.50"), while a single one reads "1.5"
// or "2.0". An unset string leaves its place empty, as in "a, , c", and record lists have no text.
// The split string literal stops the hex escape from swallowing the "e".
TEST(FieldValueToText, EachTypeHasItsForm) {
  const TextCase cases[] = {
      {"bool", ftBool, [](void* v) { ValueAsBool(v) = true; }, L"true"},
      {"bool false", ftBool, [](void*) {}, L"false"},
      {"int", ftInt, [](void* v) { ValueAsInt(v) = -17; }, L"-17"},
      {"float", ftFloat, [](void* v) { ValueAsFloat(v) = 1.5f; }, L"1.5"},
      {"whole float", ftFloat, [](void* v) { ValueAsFloat(v) = 2.0f; }, L"2.0"},
      {"string", ftString, [](void* v) { ValueAsString(v) = "Gr\xc3\xbc\xc3\x9f" "e"; }, L"Gr\u00fc\u00dfe"},
      {"path", ftPath, [](void* v) { ValueAsPath(v) = "a/b.png"; }, L"a/b.png"},
      {"point", ftPoint, [](void* v) { ValueAsPoint(v) = TPoint(-3, 4); }, L"-3,4"},
      {"rect", ftRect, [](void* v) { ValueAsRect(v) = TRect(10, 20, 5, 3); }, L"10,20-14,22"},
      {"rect list", ftRectList,
       [](void* v) { ValueAsRectList(v) = {TRect(10, 20, 5, 3), TRect(0, 0, 1, 1)}; },
       L"(10,20)-(14,22), (0,0)-(0,0)"},
      {"point list", ftPointList, [](void* v) { ValueAsPointList(v) = {TPoint(1, 2), TPoint(3, 4)}; },
       L"(1,2), (3,4)"},
      {"int list", ftIntList, [](void* v) { ValueAsIntList(v) = {1, 2, 3}; }, L"1, 2, 3"},
      {"float list", ftFloatList, [](void* v) { ValueAsFloatList(v) = {0.5f}; }, L"0.50"},
      {"empty list", ftFloatList, [](void*) {}, L""},
      {"string list", ftStringList, [](void* v) { ValueAsStringList(v) = {"a", TCharString(), "c"}; },
       L"a, , c"},
      {"path list", ftPathList, [](void* v) { ValueAsPathList(v) = {"x/y"}; }, L"x/y"},
      {"bool list", ftBoolList,
       [](void* v) {
         ValueAsBoolList(v).PushBack(true);
         ValueAsBoolList(v).PushBack(false);
       },
       L"true, false"},
      {"record list", ftRecordList, [](void* v) { ValueAsRecordList(v) = {{"hi", "", 1}}; }, L""},
  };
  for (const TextCase& c : cases) {
    alignas(16) unsigned char storage[128];
    InitFieldValue(c.type, storage);
    c.fill(storage);
    EXPECT_EQ(FieldValueToText(c.type, storage, nullptr), c.text) << c.name;
    DestroyFieldValue(c.type, storage, TObjectKey(), nullptr);
  }
  // A type without a value gives empty text, even with a null pointer.
  EXPECT_EQ(FieldValueToText(5, nullptr, nullptr), L"");
}

// Link texts come from the database's names. Empty links and "any" links show fixed words instead,
// and the any mark wins even where the key has a name.
TEST(FieldValueToText, LinksShowTheLinkedObjectsName) {
  TFakeLinkDatabase database;
  database.Name(TObjectKey(5, 2), "Door");
  database.Name(TObjectKey(6, 2), "Key");
  // The parent flag on the second link has no effect on the text.
  const TLink door(TObjectKey(5, 2), 100, 0), key(TObjectKey(6, 2), 100, TLink::kParentLink);
  // No name is registered for this key, so its text is empty.
  const TLink gone(TObjectKey(7, 2), 100, 0);

  const struct {
    TLink link;
    const wchar_t* text;
  } single[] = {
      {door, L"Door"},
      {TLink(), L"[empty]"},
      {TLink(true), L"[any]"},
      {TLink(TObjectKey(5, 2), 100, TLink::kAny), L"[any]"},
      {gone, L""},
  };
  for (const auto& c : single) {
    TStored<ftLink> link;
    *link = c.link;
    EXPECT_EQ(FieldValueToText(ftLink, link.Ptr(), &database), c.text);
  }

  TStored<ftLinkList> list;
  *list = {door, key};
  // Link names are separated by line breaks, not by the comma used in other lists.
  EXPECT_EQ(FieldValueToText(ftLinkList, list.Ptr(), &database), L"Door\nKey");
  *list = {door, TLink(), key};
  EXPECT_EQ(FieldValueToText(ftLinkList, list.Ptr(), &database), L"Door\n[empty]\nKey");
  *list = {door, gone, key};
  // The nameless link keeps its empty line, so lines still correspond to list entries.
  EXPECT_EQ(FieldValueToText(ftLinkList, list.Ptr(), &database), L"Door\n\nKey");
  *list = {TLink(TObjectKey(6, 2), 100, TLink::kAny)};  // the any mark is not shown in lists
  EXPECT_EQ(FieldValueToText(ftLinkList, list.Ptr(), &database), L"Key");
  // Without a database no name can be found, and the text is empty.
  EXPECT_EQ(FieldValueToText(ftLinkList, list.Ptr(), nullptr), L"");
}

}  // namespace
