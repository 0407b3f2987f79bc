// The value of command arguments, flags, results and hook calls: a kind and its payload.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geometry.h"

class TString;
class TCharString;
class TSprite;
class TQelObjRef;
class TQelObjList;
class TQuenvalineObject;
class TBitVector;
struct TTextRecord;

/// A text in one language with its speech file; the element of the database's text lists.
using TLanguageText = TTextRecord;

/// The numbers are stored in every command's syntax: never renumber.
enum TCommandValueKind : int32_t {
  cvNone = 0,
  cvBool = 1,
  cvInt = 2,
  cvFloat = 3,
  cvPoint = 4,
  cvRect = 5,
  cvString = 6,
  cvPath = 7,  // stored without "qelpath:"
  cvSprite = 8,
  cvObject = 9,
  cvText = 10,
  cvIntList = 11,
  cvFloatList = 12,
  cvPointList = 13,
  cvRectList = 14,
  cvStringList = 15,  // UTF-8 elements
  cvPathList = 16,    // UTF-8 elements, kept as given
  cvSpriteList = 17,
  cvObjectList = 18,
  cvTextList = 19,
  cvBoolList = 20,
  cvVariant = 21,  // an argument that takes any Lua value; never a value's kind
  cvTable = 22,    // an argument that takes a raw table left on the stack; never a value's kind
};
inline constexpr int kCommandValueKindCount = 23;

/// The name of each kind in messages and syntax listings, indexed by kind number.
extern const wchar_t* const CommandValueKindNames[kCommandValueKindCount];

/// Owns its heap payload alone. A heap kind may hold no payload (made by SetKind or copied
/// from such a value); getters then yield their defaults.
class TCommandValue {
public:
  TCommandValue() = default;
  ~TCommandValue() { Clear(); }
  TCommandValue(const TCommandValue& other) { other.CopyTo(*this); }
  TCommandValue& operator=(const TCommandValue& other) {
    if (this != &other) other.CopyTo(*this);
    return *this;
  }

  /// Frees the payload; the kind becomes cvNone.
  void Clear() {
    if (kind >= cvString && kind <= cvBoolList && payload_.heap) FreeHeap();
    payload_ = {};
    kind = cvNone;
  }
  /// The kind's empty value (false, 0, (0,0), or a heap kind without payload); cvNone for
  /// cvVariant, cvTable and numbers out of range.
  void SetKind(int kind);

  // The scalar setters and getters are inline: hooks run them on every call.
  void SetBool(bool value) {
    Clear();
    kind = cvBool;
    payload_.b = value;
  }
  void SetInt(int32_t value) {
    Clear();
    kind = cvInt;
    payload_.i = value;
  }
  void SetFloat(double value) {
    Clear();
    kind = cvFloat;
    payload_.f = value;
  }
  void SetPoint(const TPoint& point);
  void SetRect(const TRect& rect);
  void SetString(const TString& text);
  /// A leading "qelpath:" is cut off.
  void SetPath(const TString& text);
  void SetSprite(const TSprite& sprite);
  void SetText(const TLanguageText& text);
  /// Assigns in place when the value already holds a handle.
  void SetObject(const TQelObjRef& handle);
  /// Always a new handle; null gives a null handle.
  void SetObject(TQuenvalineObject* object);
  // The list setters overwrite a list of the same kind in place.
  void SetIntList(const std::vector<int32_t>& list);
  void SetFloatList(const std::vector<float>& list);
  void SetPointList(const std::vector<TPoint>& list);
  void SetRectList(const std::vector<TRect>& list);
  void SetStringList(const std::vector<TCharString>& list);
  /// The elements are kept as given, prefix and all.
  void SetPathList(const std::vector<TCharString>& list);
  void SetSpriteList(const std::vector<TSprite>& list);
  void SetTextList(const std::vector<TLanguageText>& list);
  void SetObjectList(const TQelObjList& list);
  void SetBoolList(const TBitVector& bits);

  // Each appender first makes any other kind, or its list kind without payload, an empty list.
  void AppendBool(bool value);
  void AppendInt(int32_t value);
  void AppendFloat(float value);
  void AppendPoint(const TPoint& point);
  void AppendRect(const TRect& rect);
  void AppendString(const TString& text);
  /// A leading "qelpath:" is cut off.
  void AppendPath(const TString& text);
  void AppendSprite(const TSprite& sprite);
  /// A null handle is not appended.
  void AppendObject(const TQelObjRef& handle);

  // Getters never fail: another kind, or no payload, yields the default named.
  bool GetBool() const { return kind == cvBool && payload_.b; }                      // false
  int32_t GetInt() const { return kind == cvInt ? payload_.i : 0; }                   // 0
  float GetFloat() const { return kind == cvFloat ? static_cast<float>(payload_.f) : 0.0f; }  // 0
  TPoint GetPoint() const;                               // (-1,-1)
  TRect GetRect() const;                                 // (0,0,0,0)
  const TString& GetString() const;                      // empty
  const TString& GetPath() const;                        // empty
  const TSprite& GetSprite() const;                      // a default sprite
  const TLanguageText& GetText() const;                  // "", "", language -1
  TQelObjRef GetObject() const;                          // a null handle
  const std::vector<int32_t>& GetIntList() const;        // the lists: empty
  const std::vector<float>& GetFloatList() const;
  const std::vector<TPoint>& GetPointList() const;
  const std::vector<TRect>& GetRectList() const;
  const std::vector<TCharString>& GetStringList() const;
  const std::vector<TCharString>& GetPathList() const;
  const std::vector<TSprite>& GetSpriteList() const;
  const std::vector<TLanguageText>& GetTextList() const;
  const TQelObjList& GetObjectList() const;
  const TBitVector& GetBoolList() const;

  /// cvFloat to cvInt, truncated toward zero.
  bool ConvertFloatToInt();
  /// cvNone to an empty int list; a float list to ints truncated toward zero.
  bool ConvertToIntList();
  /// cvNone to an empty object list; a string list to the objects its texts name, or false
  /// and unchanged when one names none.
  bool ConvertToObjectList();
  /// cvNone, or a text naming an object ("(-2,-2)" is the any object), to cvObject; false and
  /// unchanged for a text that names none and for other kinds.
  bool ResolveObject();
  /// A deep copy with the source's kind; cvNone, cvVariant and cvTable clear the target.
  void CopyTo(TCommandValue& target) const;

  /// True when a heap kind holds its payload, and for every scalar kind but cvNone.
  bool HasPayload() const;

  TCommandValueKind kind = cvNone;

private:
  void FreeHeap();
  template <class T> T* Heap() const { return static_cast<T*>(payload_.heap); }
  // Clears the value and gives it a new payload of the heap kind made from args.
  template <class T, class... Args> T& Emplace(TCommandValueKind newKind, Args&&... args);
  // The held list of the kind, made empty first when the value holds anything else.
  template <class T> T& ListOf(TCommandValueKind listKind);

  union {
    bool b;
    int32_t i;
    double f;
    int32_t box[4];  // a point uses the first two
    void* heap;
  } payload_ = {};
};
