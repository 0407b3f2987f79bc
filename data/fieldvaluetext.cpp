// The text form of field values, as developer tools show them.
#include <vector>

#include "data/fieldvalue.h"
#include "data/linkdatabase.h"

namespace {

constexpr TObjectKey kEmptyKey;

TString SpriteText(const TSprite& sprite) { return sprite.ToLuaString(); }

TString LinkedName(const TLink& link, TLinkDatabase* database) {
  if (link.GetKey() == kEmptyKey) return L"[empty]";
  const TCharString* name = database ? database->FindObjectName(link.GetKey()) : nullptr;
  return name ? name->ToWide() : TString();
}

TString BoolText(bool value) { return value ? L"true" : L"false"; }

TString RectText(const TRect& rect, const wchar_t* format) {
  return TString::Format(format, rect.x, rect.y, rect.GetRight(), rect.GetBottom());
}

/// The elements' texts with separator between two of them.
template <class List, class Fn> TString Join(const List& list, const wchar_t* separator, Fn text) {
  TString result;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) result.Append(separator);
    result.Append(text(list[i]));
  }
  return result;
}

}  // namespace

TString FieldValueToText(int32_t type, void* storage, TLinkDatabase* database) {
  switch (type) {
    case ftBool: return BoolText(ValueAsBool(storage));
    case ftInt: return TString::Format(L"%d", ValueAsInt(storage));
    case ftFloat: return TString::Format(L"%f", double{ValueAsFloat(storage)});
    case ftString: return ValueAsString(storage).ToWide();
    case ftPath: return ValueAsPath(storage).ToWide();
    case ftPoint: {
      const TPoint& point = ValueAsPoint(storage);
      return TString::Format(L"%d,%d", point.x, point.y);
    }
    case ftRect: return RectText(ValueAsRect(storage), L"%d,%d-%d,%d");
    case ftSprite: return SpriteText(ValueAsSprite(storage));
    case ftLink: {
      const TLink& link = ValueAsLink(storage);
      return link.IsAny() ? TString(L"[any]") : LinkedName(link, database);
    }
    case ftRectList:
      return Join(ValueAsRectList(storage), L", ",
                  [](const TRect& rect) { return RectText(rect, L"(%d,%d)-(%d,%d)"); });
    case ftSpriteList: return Join(ValueAsSpriteList(storage), L", ", SpriteText);
    case ftPointList:
      return Join(ValueAsPointList(storage), L", ", [](const TPoint& point) {
        return TString::Format(L"(%d,%d)", point.x, point.y);
      });
    case ftStringList:
    case ftPathList:
      return Join(type == ftPathList ? ValueAsPathList(storage) : ValueAsStringList(storage), L", ",
                  [](const TCharString& text) { return text.ToWide(); });
    case ftIntList: return Join(ValueAsIntList(storage), L", ", TString::FromInt);
    case ftFloatList:
      return Join(ValueAsFloatList(storage), L", ",
                  [](float value) { return TString::Format(L"%.2f", double{value}); });
    case ftBoolList: {
      const TBitVector& bits = ValueAsBoolList(storage);
      TString result;
      for (int64_t i = 0; i < bits.Count(); ++i) {
        if (i > 0) result.Append(L", ");
        result.Append(BoolText(bits.Get(i)));
      }
      return result;
    }
    case ftLinkList:
      // One line per link; a link whose object is gone leaves its line empty.
      return Join(ValueAsLinkList(storage), L"\n",
                  [database](const TLink& link) { return LinkedName(link, database); });
    default: return TString();
  }
}
