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

// Keeps one open stream for its whole life. Open has to succeed first; after that IsBinary tells
// the caller which of ReadBinary and ReadXml fits, and both read from the same stream_.
class TStreamReader final : public TProjectReader {
public:
  /// False when the file cannot be opened (the opener logs why).
  bool Open(const wxFileName& path) {
    // Goes through the game-file opener, so a path with a member suffix is served from its
    // container and any other path as a plain file.
    if (!OpenFileStream(stream_, path.GetFullPath())) return false;
    stream_.DetectBinary();
    return true;
  }
  bool IsBinary() const override { return stream_.IsBinary(); }
  void SetSavegame(bool on) override { stream_.SetSavegameMode(on); }
  // The signal slot is left unnamed because the binary walk has no use for it; only ReadXml passes
  // one on.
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
  // Exactly one of file_ and memory_ is set, by the choice of constructor, and xml_ refers to that
  // one. Every element call below goes through xml_ and need not know where the text ends up.
  explicit TXmlProjectWriter(const wxFileName& path)
      : file_(std::make_unique<TXMLFileWriter>(path.GetFullPath())), xml_(*file_) {}
  TXmlProjectWriter() : memory_(std::make_unique<TXMLStringWriter>()), xml_(*memory_) {}

  // A memory writer counts as open from the start. A file writer is handed out even when its file
  // could not be opened, so the caller has to ask here before writing.
  bool IsOpen() const override { return memory_ || file_->IsOpen(); }
  bool Finish() override { return xml_.Finish(); }
  // Null for a file writer, which is how WriteBinary tells the two apart. The buffer stays owned
  // by memory_ and goes with this writer.
  TMemoryBuffer* GetBuffer() override { return memory_ ? &memory_->GetBufferObject() : nullptr; }

  void StartElement(int32_t nameId) override { xml_.StartElement(nameId); }
  void OpenElement(int32_t nameId) override { xml_.OpenElement(nameId); }
  void IntAttribute(int32_t nameId, int32_t value) override { xml_.IntAttribute(nameId, value); }
  void FloatAttribute(int32_t nameId, float value) override { xml_.FloatAttribute(nameId, value); }
  void BoolAttribute(int32_t nameId, bool value) override { xml_.BoolAttribute(nameId, value); }
  void TextAttribute(int32_t nameId, const TCharString& value) override { xml_.TextAttribute(nameId, value); }
  void CloseStartTag(bool children) override { xml_.CloseStartTag(children); }
  void EndElement() override { xml_.EndElement(); }
  void PointElement(int32_t nameId, const TPoint& value) override { xml_.PointElement(nameId, value); }
  void RectElement(int32_t nameId, const TRect& value) override { xml_.RectElement(nameId, value); }
  void SpriteElement(int32_t nameId, const TSprite& value) override { xml_.SpriteElement(nameId, value); }
  void RectListElement(int32_t nameId, const std::vector<TRect>& value) override { xml_.RectListElement(nameId, value); }
  void SpriteListElement(int32_t nameId, const std::vector<TSprite>& value) override {
    xml_.SpriteListElement(nameId, value);
  }
  void TextListElement(int32_t nameId, const std::vector<TCharString>& value) override {
    xml_.TextListElement(nameId, value);
  }
  void PointListElement(int32_t nameId, const std::vector<TPoint>& value) override {
    xml_.PointListElement(nameId, value);
  }
  void IntListElement(int32_t nameId, const std::vector<int32_t>& value) override { xml_.IntListElement(nameId, value); }
  void FloatListElement(int32_t nameId, const std::vector<float>& value) override {
    xml_.FloatListElement(nameId, value);
  }
  void RecordListElement(int32_t nameId, const std::vector<TTextRecord>& value) override {
    xml_.RecordListElement(nameId, value);
  }
  void BoolListElement(int32_t nameId, const TBitVector& value) override { xml_.BoolListElement(nameId, value); }

private:
  // Members are initialised in the order of declaration, so file_ and memory_ must stay above
  // xml_, which is bound by dereferencing one of them.
  std::unique_ptr<TXMLFileWriter> file_;
  std::unique_ptr<TXMLStringWriter> memory_;
  TXMLWriter& xml_;
};

class TFileLayerProjectService final : public TProjectFileService {
public:
  // Null when the file cannot be opened, so a reader that is handed out has an open stream whose
  // form is already detected.
  std::unique_ptr<TProjectReader> OpenReader(const wxFileName& path) override {
    auto reader = std::make_unique<TStreamReader>();
    if (!reader->Open(path)) return nullptr;
    return reader;
  }
  std::unique_ptr<TProjectWriter> CreateXmlFileWriter(const wxFileName& path) override {
    return std::make_unique<TXmlProjectWriter>(path);
  }
  std::unique_ptr<TProjectWriter> CreateXmlStringWriter() override { return std::make_unique<TXmlProjectWriter>(); }
  // Two targets: without intoWriter the image goes to path and writer is ignored; with it the
  // image goes into the writer's buffer and path is ignored. The savegame flag is taken from the
  // writer, so a write to a path passes false.
  bool WriteBinary(TQuenvaline& database, const wxFileName& path, EventHandler* progress, bool intoWriter,
                   TProjectWriter* writer) override {
    if (!intoWriter) return WriteBinaryProjectFile(database, path.GetFullPath(), progress, false, nullptr);
    // A missing writer and a file writer both give a null buffer here and end in the same logged
    // refusal.
    TMemoryBuffer* buffer = writer ? writer->GetBuffer() : nullptr;
    if (!buffer) {
      if (gLogLevel >= kLogError) LogMessage(kLogError, L"A binary project file is written into memory writers only");
      return false;
    }
    return WriteBinaryProjectFile(database, TString(), progress, writer->IsSavegame(), buffer);
  }
  bool ReadClipboardBuffer(TQuenvaline& database, const TString& text) override {
    // The leading :: is needed: without it the name would find this method itself and recurse
    // without end.
    return ::ReadClipboardBuffer(database, text);
  }
};

}  // namespace

// The service is a function-local static, made at the first call and kept until the program ends,
// so the installed pointer stays valid. A second call installs the same object again.
void InstallProjectFileService() {
  static TFileLayerProjectService service;
  gProjectFileService.Install(&service);
}

void UninstallProjectFileService() { gProjectFileService.Install(nullptr); }
