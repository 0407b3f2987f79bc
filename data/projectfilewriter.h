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
  virtual void StartElement(int32_t nameId) = 0;
  /// StartElement and then CloseStartTag with children.
  virtual void OpenElement(int32_t nameId) = 0;
  virtual void IntAttribute(int32_t nameId, int32_t value) = 0;
  virtual void FloatAttribute(int32_t nameId, float value) = 0;
  /// "T" or "F".
  virtual void BoolAttribute(int32_t nameId, bool value) = 0;
  /// XML-escaped.
  virtual void TextAttribute(int32_t nameId, const TCharString& value) = 0;
  /// Ends the start tag: an empty element, or open for children one level deeper.
  virtual void CloseStartTag(bool children) = 0;
  /// The end tag of the innermost open element.
  virtual void EndElement() = 0;

  virtual void PointElement(int32_t nameId, const TPoint& value) = 0;
  virtual void RectElement(int32_t nameId, const TRect& value) = 0;
  virtual void SpriteElement(int32_t nameId, const TSprite& value) = 0;
  virtual void RectListElement(int32_t nameId, const std::vector<TRect>& value) = 0;
  virtual void SpriteListElement(int32_t nameId, const std::vector<TSprite>& value) = 0;
  /// Path lists are written with it too.
  virtual void TextListElement(int32_t nameId, const std::vector<TCharString>& value) = 0;
  virtual void PointListElement(int32_t nameId, const std::vector<TPoint>& value) = 0;
  virtual void IntListElement(int32_t nameId, const std::vector<int32_t>& value) = 0;
  virtual void FloatListElement(int32_t nameId, const std::vector<float>& value) = 0;
  virtual void RecordListElement(int32_t nameId, const std::vector<TTextRecord>& value) = 0;
  virtual void BoolListElement(int32_t nameId, const TBitVector& value) = 0;
};
