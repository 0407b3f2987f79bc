// The interface through which values and objects are written to a project file.
#pragma once

#include <cstdint>
#include <vector>

class TBitVector;
class TCharString;
class TSprite;
struct TPoint;
struct TRect;
struct TTextRecord;

/// Every operation names its element or attribute by an XML name id; none reports failure.
class TProjectFileWriter {
public:
  virtual ~TProjectFileWriter() = default;

  /// The start of an element; attributes follow.
  virtual void BeginElement(int32_t nameId) = 0;
  /// BeginElement and then CloseStartTag with children.
  virtual void BeginElementWithChildren(int32_t nameId) = 0;
  virtual void WriteInt(int32_t nameId, int32_t value) = 0;
  virtual void WriteFloat(int32_t nameId, float value) = 0;
  /// "T" or "F".
  virtual void WriteBool(int32_t nameId, bool value) = 0;
  /// XML-escaped.
  virtual void WriteString(int32_t nameId, const TCharString& value) = 0;
  /// Ends the start tag: an empty element, or open for children one level deeper.
  virtual void CloseStartTag(bool children) = 0;
  /// The end tag of the innermost open element.
  virtual void EndElement() = 0;

  virtual void WritePoint(int32_t nameId, const TPoint& value) = 0;
  virtual void WriteRect(int32_t nameId, const TRect& value) = 0;
  virtual void WriteSprite(int32_t nameId, const TSprite& value) = 0;
  virtual void WriteRectList(int32_t nameId, const std::vector<TRect>& value) = 0;
  virtual void WriteSpriteList(int32_t nameId, const std::vector<TSprite>& value) = 0;
  /// Path lists are written with it too.
  virtual void WriteStringList(int32_t nameId, const std::vector<TCharString>& value) = 0;
  virtual void WritePointList(int32_t nameId, const std::vector<TPoint>& value) = 0;
  virtual void WriteIntList(int32_t nameId, const std::vector<int32_t>& value) = 0;
  virtual void WriteFloatList(int32_t nameId, const std::vector<float>& value) = 0;
  virtual void WriteRecordList(int32_t nameId, const std::vector<TTextRecord>& value) = 0;
  virtual void WriteBoolList(int32_t nameId, const TBitVector& value) = 0;
};
