// A small project-file form of the tests' own, one call per line, with its writer and reader.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/membuffer.h"
#include "data/fieldvalue.h"
#include "data/projectio.h"
#include "data/quenvaline.h"

namespace datatest {

/// "B id" begins an element, "A id text" is an attribute, "C 0|1" closes the start tag, "E"
/// ends the element. Only what the test database holds is written.
class TLineWriter : public TProjectWriter {
public:
  // An empty path picks the string form: no file is opened, and Finish hands the text to the
  // buffer. Otherwise the file opens at once, in binary mode so that line ends stay a bare "\n" on
  // Windows too.
  explicit TLineWriter(const std::string& path = "") : path_(path) {
    if (!path.empty()) file_.open(path, std::ios::binary);
  }
  std::string text;

  bool IsOpen() const override { return path_.empty() || file_.is_open(); }
  bool Finish() override {
    if (path_.empty()) {
      buffer_.AppendString(text.c_str());
      return true;
    }
    file_ << text;
    file_.close();
    // Asked after the close, so a failed open, a failed write and a failed flush on closing all
    // give false.
    return !file_.fail();
  }
  TMemoryBuffer* GetBuffer() override { return path_.empty() ? &buffer_ : nullptr; }

  void StartElement(int32_t id) override { text += "B " + std::to_string(id) + "\n"; }
  void OpenElement(int32_t id) override {
    StartElement(id);
    CloseStartTag(true);
  }
  void IntAttribute(int32_t id, int32_t v) override { Attribute(id, std::to_string(v)); }
  void FloatAttribute(int32_t id, float v) override { Attribute(id, std::to_string(v)); }
  void BoolAttribute(int32_t id, bool v) override { Attribute(id, v ? "T" : "F"); }
  void TextAttribute(int32_t id, const TCharString& v) override { Attribute(id, v.CStr()); }
  // A childless element ends with its "C 0" line, so EndElement belongs only to elements closed
  // with true. An extra "E" would be read as the end of the parent.
  void CloseStartTag(bool children) override { text += children ? "C 1\n" : "C 0\n"; }
  void EndElement() override { text += "E\n"; }
  void PointElement(int32_t, const TPoint&) override {}
  void RectElement(int32_t, const TRect&) override {}
  void SpriteElement(int32_t, const TSprite&) override {}
  void RectListElement(int32_t, const std::vector<TRect>&) override {}
  void SpriteListElement(int32_t, const std::vector<TSprite>&) override {}
  void TextListElement(int32_t, const std::vector<TCharString>&) override {}
  void PointListElement(int32_t, const std::vector<TPoint>&) override {}
  void IntListElement(int32_t, const std::vector<int32_t>&) override {}
  void FloatListElement(int32_t, const std::vector<float>&) override {}
  void RecordListElement(int32_t, const std::vector<TTextRecord>&) override {}
  void BoolListElement(int32_t, const TBitVector&) override {}

private:
  // The value is written unescaped and runs to the end of the line, so it may hold spaces but must
  // not hold a line break.
  void Attribute(int32_t id, const std::string& value) { text += "A " + std::to_string(id) + " " + value + "\n"; }
  std::string path_;
  std::ofstream file_;
  TMemoryBuffer buffer_;
};

/// Reads the line form back the way the real readers do: objects appended with their ids,
/// parent links recorded as pending parents, plain links as unsorted back links.
class TLineReader : public TProjectReader {
public:
  explicit TLineReader(std::string text) : text_(std::move(text)) {}
  bool IsBinary() const override { return false; }
  void SetSavegame(bool on) override { savegame_ = on; }
  bool ReadBinary(TQuenvaline&, int32_t, TSignalSlot*, int32_t*, EventHandler*,
                  std::unique_ptr<TPreloadState>&) override {
    return false;
  }
  // Parses the whole text before touching the database, so malformed text or a wrong root id
  // changes nothing. Later failures, such as an unknown table element or a refused id, return
  // false with the objects read so far still in place. A missing number attribute reads as an
  // empty string, on which std::stoi throws.
  bool ReadXml(TQuenvaline& db, const TString&, int32_t rootId, int32_t part, int32_t* version, TSignalSlot*,
               EventHandler*, int32_t, std::unique_ptr<TPreloadState>&) override {
    if (part == 1) return true;  // everything was read by the preload
    std::istringstream in(text_);
    Node root;
    if (!Parse(in, root) || root.id != rootId) return false;
    const int32_t fileVersion = std::stoi(root.attrs[17]);
    if (version) *version = fileVersion;
    // As the real readers do: the layout of the file's version, with storage on every object.
    if (fileVersion != db.GetDataVersion()) {
      db.PrepareVersion(fileVersion);
      db.AllocateAllHeapFields();
    }
    db.SetProjectType(std::stoi(root.attrs[53]));
    db.SetRevision(std::stoi(root.attrs[54]));
    for (Node& element : root.kids) {
      // The game object already exists in the database, so it is filled in place and gets no
      // append, header or id step.
      if (element.id == db.GetGameTypeGroup()->GetXmlNameId()) {
        ReadObject(db, *db.GetGameObject(), element);
        continue;
      }
      TTable* table = db.FindTable(db.GetTableIdByXmlName(element.id, false));
      if (!table) return false;
      for (Node& item : element.kids) {
        const int32_t id = std::stoi(item.attrs[13]);
        TQuenvalineObject* object = table->AppendLoadedObject(id);
        if (!object) return false;
        object->SetLoadedHeader(id, std::stoi(item.attrs[14]), std::stoi(item.attrs[55]), item.attrs[12].c_str());
        table->RaiseNextId(id);
        ReadObject(db, *object, item);
      }
      // Attribute 18 is a next id, while RaiseNextId is passed ids in use, hence the minus one.
      // With 6 stored the last call passes 5, even if the highest object read is 3.
      table->RaiseNextId(std::stoi(element.attrs[18]) - 1);
    }
    return true;
  }

private:
  struct Node {
    int32_t id = -1;
    std::map<int32_t, std::string> attrs;
    std::vector<Node> kids;
  };
  // Reads one element with its children, recursively, and gives up at the first line that doesn't
  // fit. The lines "B 15", "A 13 7", "C 0" give id 15, attribute 13 with "7" and no children.
  static bool Parse(std::istream& in, Node& node) {
    std::string line;
    if (!std::getline(in, line) || line.rfind("B ", 0) != 0) return false;
    node.id = std::stoi(line.substr(2));
    while (std::getline(in, line) && line.rfind("A ", 0) == 0) {
      // Searching from 2 skips the space after the "A". In "A 12 Old door" the space found is at
      // 4, which gives id 12 and the value "Old door".
      const size_t space = line.find(' ', 2);
      node.attrs[std::stoi(line.substr(2, space - 2))] = line.substr(space + 1);
    }
    if (line == "C 0") return true;
    if (line != "C 1") return false;
    while (in.peek() == 'B') {
      node.kids.emplace_back();
      if (!Parse(in, node.kids.back())) return false;
    }
    return std::getline(in, line) && line == "E";
  }
  // Builds the link and also tells the database about it. A parent link is queued even with an
  // empty key, while a plain link gets a back link only if its key isn't empty.
  static TLink ReadLink(TQuenvaline& db, const TQuenvalineObject& object, int32_t fieldId, Node& node) {
    const TObjectKey key(std::stoi(node.attrs[13]), std::stoi(node.attrs[19]));
    const bool parent = node.attrs[21] == "T";
    if (parent)
      db.AddPendingParent(object.GetKey(), key, fieldId);
    else if (!key.IsEmpty())
      db.AddBackLink(object.GetKey(), key, fieldId, false);
    return TLink(key, fieldId, (parent ? TLink::kParentLink : 0) | (node.attrs[36] == "T" ? TLink::kAny : 0));
  }
  static void ReadObject(TQuenvaline& db, TQuenvalineObject& object, Node& node) {
    const TTypeGroup& group = *object.GetTypeGroup();
    for (auto& [id, value] : node.attrs) {
      const TDataField* field = group.FindField(id);
      if (field && field->GetType() == ftInt) object.SetInt(id, std::stoi(value), smChangedSilent);
      if (field && field->GetType() == ftString) object.SetStringRaw(id, value.c_str(), smChangedSilent);
    }
    for (Node& kid : node.kids) {
      const TDataField* field = group.FindField(kid.id);
      void* storage = field ? object.GetFieldPtr(*field) : nullptr;
      if (!storage) continue;
      // A single link has its attributes on the field's own element. A list has one child element
      // per link, and these take the list's field id, not their own.
      if (field->GetType() == ftLink) ValueAsLink(storage) = ReadLink(db, object, kid.id, kid);
      if (field->GetType() == ftLinkList)
        for (Node& link : kid.kids) ValueAsLinkList(storage).push_back(ReadLink(db, object, kid.id, link));
    }
  }

  std::string text_;
  bool savegame_ = false;
};

/// Files of the line form on disk; records what it was asked for.
class TLineService : public TProjectFileService {
public:
  // When true, the XML file writer gets a path it can't open, so its IsOpen and Finish return
  // false.
  bool failOpen = false;
  std::vector<std::string> binaryPaths;

  // Reads the whole file into memory. Null means it couldn't be opened; bad content shows up only
  // later, in ReadXml.
  std::unique_ptr<TProjectReader> OpenReader(const wxFileName& path) override {
    std::ifstream in(ToUTF8(path.GetFullPath()), std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    return std::make_unique<TLineReader>(text.str());
  }
  std::unique_ptr<TProjectWriter> CreateXmlFileWriter(const wxFileName& path) override {
    return std::make_unique<TLineWriter>(failOpen ? "/nonexistent/dir/x" : ToUTF8(path.GetFullPath()));
  }
  std::unique_ptr<TProjectWriter> CreateXmlStringWriter() override { return std::make_unique<TLineWriter>(); }
  // Leaves a four-letter marker and notes the path, but writes no data. OpenReader would accept
  // such a file, and Parse would then fail on the missing "B ".
  bool WriteBinary(TQuenvaline&, const wxFileName& path, EventHandler*, bool, TProjectWriter*) override {
    binaryPaths.push_back(ToUTF8(path.GetFullPath()));
    std::ofstream(ToUTF8(path.GetFullPath())) << "QBIN";
    return true;
  }
  bool ReadClipboardBuffer(TQuenvaline&, const TString&) override { return false; }
};

}  // namespace datatest
