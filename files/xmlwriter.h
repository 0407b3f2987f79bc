// The XML project-file writers: the text built in memory, then sent to a file or kept.
#pragma once

#include <cstdint>
#include <vector>

#include "base/membuffer.h"
#include "base/tstring.h"
#include "files/filestream.h"
#include "data/projectfilewriter.h"

/// A value written as an attribute: empty, integer, text, boolean, float or path.
class TProjectValue {
public:
  enum Kind { kEmpty = 0, kInteger = 1, kText = 2, kBoolean = 3, kFloat = 4, kPath = 5 };

  TProjectValue() = default;
  explicit TProjectValue(bool value) : kind_(kBoolean), integer_(value) {}
  explicit TProjectValue(int64_t value) : kind_(kInteger), integer_(value) {}
  explicit TProjectValue(float value) : kind_(kFloat), float_(value) {}
  explicit TProjectValue(const TString& text) : kind_(kText), text_(text) {}
  /// A path, stored relative to baseFile's directory when it lies below it.
  TProjectValue(const TString& path, const TString& baseFile);
  static TProjectValue Path(const TString& path);

  Kind GetKind() const { return kind_; }
  /// The attribute text, XML-escaped for texts and paths.
  TString ToText() const;

private:
  Kind kind_ = kEmpty;
  int64_t integer_ = 0;
  float float_ = 0;
  TString text_;
};

/// Appends the attribute-value form of UTF-8 bytes: the markup characters as entities, and
/// line feed, carriage return and tab as character references, which XML readers keep
/// (a literal one would be normalised to a blank).
void AppendXmlEscaped(TMemoryBuffer& out, const char* text, size_t length);
/// The float as "%f" prints it in the C locale, whatever the process's locale.
void AppendFixedFloat(TMemoryBuffer& out, double value);

/// The XML form in an output buffer that starts with the declaration line. Lines end with
/// CR LF; each nesting level is indented by one tab.
class TXMLWriter : public TQedFile, public TProjectFileWriter {
public:
  TXMLWriter();
  ~TXMLWriter() override = default;

  /// Writes or keeps the finished text; the writer is done afterwards.
  virtual bool Finish() = 0;

  void StartElement(int32_t nameId) override;
  void OpenElement(int32_t nameId) override;
  void IntAttribute(int32_t nameId, int32_t value) override;
  void FloatAttribute(int32_t nameId, float value) override;
  void BoolAttribute(int32_t nameId, bool value) override;
  void TextAttribute(int32_t nameId, const TCharString& value) override;
  void CloseStartTag(bool children) override;
  void EndElement() override;
  void PointElement(int32_t nameId, const TPoint& value) override;
  void RectElement(int32_t nameId, const TRect& value) override;
  void SpriteElement(int32_t nameId, const TSprite& value) override;
  void RectListElement(int32_t nameId, const std::vector<TRect>& value) override;
  void SpriteListElement(int32_t nameId, const std::vector<TSprite>& value) override;
  void TextListElement(int32_t nameId, const std::vector<TCharString>& value) override;
  void PointListElement(int32_t nameId, const std::vector<TPoint>& value) override;
  void IntListElement(int32_t nameId, const std::vector<int32_t>& value) override;
  void FloatListElement(int32_t nameId, const std::vector<float>& value) override;
  void RecordListElement(int32_t nameId, const std::vector<TTextRecord>& value) override;
  void BoolListElement(int32_t nameId, const TBitVector& value) override;

  void ValueAttribute(int32_t nameId, const TProjectValue& value);
  void WriteUnsigned(int32_t nameId, uint32_t value);
  /// The start of an element named by UTF-8 text; EndElement closes it like the others.
  void StartElementByName(const char* name);

  /// The key that flag 0x02 enciphers with.
  void SetKey(const TString& key) { key_ = key; }
  const TString& GetKey() const { return key_; }
  TMemoryBuffer& GetOutput() { return output_; }

private:
  void Indent();
  void AttributeStart(int32_t nameId);
  void AttributeEnd() { output_.AppendByte('"'); }

  TMemoryBuffer output_;
  std::vector<const char*> open_;  // names of the elements whose start tag was begun
  TString key_;
};

/// The interface through which the binary writer fills a string writer's buffer.
class TBufferedProjectFileWriter {
public:
  virtual ~TBufferedProjectFileWriter() = default;
  virtual TMemoryBuffer& GetBuffer() = 0;
  virtual TMemoryBuffer& GetBufferObject() = 0;
  virtual const TString& GetFileName() const = 0;
};

/// Check IsOpen after construction.
class TXMLFileWriter : public TXMLWriter {
public:
  explicit TXMLFileWriter(const TString& path);
  /// Enciphers the text when flag 0x02 is set, writes it and closes the file; false when not
  /// every byte could be written.
  bool Finish() override;
};

/// Keeps the text in memory; Finish compresses (0x01) and enciphers (0x02) it when asked.
class TXMLStringWriter : public TXMLWriter, public TBufferedProjectFileWriter {
public:
  bool Finish() override;
  TMemoryBuffer& GetBuffer() override { return GetOutput(); }
  TMemoryBuffer& GetBufferObject() override { return GetOutput(); }
  const TString& GetFileName() const override { return TFile::GetFileName(); }
};
