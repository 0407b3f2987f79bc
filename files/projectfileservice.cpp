// The project-file service: streams opened through the game-file opener, the two readers, the
// XML writers behind the database's writer interface, and the binary writer.
#include "files/projectfileservice.h"

#include "base/log.h"
#include "data/projectio.h"
#include "files/databaseread.h"
#include "files/filestream.h"
#include "files/gamefiles.h"
#include "files/qbinwriter.h"
#include "files/xmlwriter.h"

namespace {

class TStreamReader final : public TProjectReader {
public:
  /// False when the file cannot be opened (the opener logs why).
  bool Open(const wxFileName& path) {
    if (!OpenFileStream(stream_, path.GetFullPath())) return false;
    stream_.DetectBinary();
    return true;
  }
  bool IsBinary() const override { return stream_.IsBinary(); }
  void SetSavegame(bool on) override { stream_.SetSavegameMode(on); }
  bool ReadBinary(TQuenvaline& database, int32_t part, TSignalSlot*, int32_t* version, EventHandler* progress,
                  std::unique_ptr<TPreloadState>& kept) override {
    return ReadBinaryProjectFile(database, stream_, part, version, progress, kept);
  }
  bool ReadXml(TQuenvaline& database, const TString& key, int32_t rootNameId, int32_t part, int32_t* version,
               TSignalSlot* signalTarget, EventHandler* progress, int32_t,
               std::unique_ptr<TPreloadState>& kept) override {
    return ReadXmlProjectFile(database, stream_, key, rootNameId, part, version, signalTarget, progress, kept);
  }

private:
  TQedFile stream_;
};

// An XML writer seen through the database's writer interface.
class TXmlProjectWriter final : public TProjectWriter {
public:
  explicit TXmlProjectWriter(const wxFileName& path)
      : file_(std::make_unique<TXMLFileWriter>(path.GetFullPath())), xml_(*file_) {}
  TXmlProjectWriter() : memory_(std::make_unique<TXMLStringWriter>()), xml_(*memory_) {}

  bool IsOpen() const override { return memory_ || file_->IsOpen(); }
  bool Finish() override { return xml_.Finish(); }
  TMemoryBuffer* GetBuffer() override { return memory_ ? &memory_->GetBufferObject() : nullptr; }

  void BeginElement(int32_t nameId) override { xml_.BeginElement(nameId); }
  void BeginElementWithChildren(int32_t nameId) override { xml_.BeginElementWithChildren(nameId); }
  void WriteInt(int32_t nameId, int32_t value) override { xml_.WriteInt(nameId, value); }
  void WriteFloat(int32_t nameId, float value) override { xml_.WriteFloat(nameId, value); }
  void WriteBool(int32_t nameId, bool value) override { xml_.WriteBool(nameId, value); }
  void WriteString(int32_t nameId, const TCharString& value) override { xml_.WriteString(nameId, value); }
  void CloseStartTag(bool children) override { xml_.CloseStartTag(children); }
  void EndElement() override { xml_.EndElement(); }
  void WritePoint(int32_t nameId, const TPoint& value) override { xml_.WritePoint(nameId, value); }
  void WriteRect(int32_t nameId, const TRect& value) override { xml_.WriteRect(nameId, value); }
  void WriteSprite(int32_t nameId, const TSprite& value) override { xml_.WriteSprite(nameId, value); }
  void WriteRectList(int32_t nameId, const std::vector<TRect>& value) override { xml_.WriteRectList(nameId, value); }
  void WriteSpriteList(int32_t nameId, const std::vector<TSprite>& value) override {
    xml_.WriteSpriteList(nameId, value);
  }
  void WriteStringList(int32_t nameId, const std::vector<TCharString>& value) override {
    xml_.WriteStringList(nameId, value);
  }
  void WritePointList(int32_t nameId, const std::vector<TPoint>& value) override {
    xml_.WritePointList(nameId, value);
  }
  void WriteIntList(int32_t nameId, const std::vector<int32_t>& value) override { xml_.WriteIntList(nameId, value); }
  void WriteFloatList(int32_t nameId, const std::vector<float>& value) override {
    xml_.WriteFloatList(nameId, value);
  }
  void WriteRecordList(int32_t nameId, const std::vector<TTextRecord>& value) override {
    xml_.WriteRecordList(nameId, value);
  }
  void WriteBoolList(int32_t nameId, const TBitVector& value) override { xml_.WriteBoolList(nameId, value); }

private:
  std::unique_ptr<TXMLFileWriter> file_;
  std::unique_ptr<TXMLStringWriter> memory_;
  TXMLWriter& xml_;
};

class TFileLayerProjectService final : public TProjectFileService {
public:
  std::unique_ptr<TProjectReader> OpenReader(const wxFileName& path) override {
    auto reader = std::make_unique<TStreamReader>();
    if (!reader->Open(path)) return nullptr;
    return reader;
  }
  std::unique_ptr<TProjectWriter> CreateXmlFileWriter(const wxFileName& path) override {
    return std::make_unique<TXmlProjectWriter>(path);
  }
  std::unique_ptr<TProjectWriter> CreateXmlStringWriter() override { return std::make_unique<TXmlProjectWriter>(); }
  bool WriteBinary(TQuenvaline& database, const wxFileName& path, EventHandler* progress, bool intoWriter,
                   TProjectWriter* writer) override {
    if (!intoWriter) return WriteBinaryProjectFile(database, path.GetFullPath(), progress, false, nullptr);
    TMemoryBuffer* buffer = writer ? writer->GetBuffer() : nullptr;
    if (!buffer) {
      if (gLogLevel >= kLogError) LogMessage(kLogError, L"A binary project file is written into memory writers only");
      return false;
    }
    return WriteBinaryProjectFile(database, TString(), progress, writer->IsSavegame(), buffer);
  }
  bool ReadClipboardBuffer(TQuenvaline& database, const TString& text) override {
    return ::ReadClipboardBuffer(database, text);
  }
};

}  // namespace

void InstallProjectFileService() {
  static TFileLayerProjectService service;
  gProjectFileService.Install(&service);
}
