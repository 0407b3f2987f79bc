// The walk over a parsed XML project file: root, tables, objects, fields and their entries.
#include "files/xmlprojectreader.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/log.h"
#include "data/charstring.h"
#include "data/decimal.h"
#include "data/fieldvalue.h"
#include "data/game/game_fields.h"
#include "data/game/game_xmlnames.h"
#include "data/textpool.h"
#include "data/xmlnames.h"
#include "files/filestream.h"
#include "files/xmlprojecttext.h"

namespace {

using TNode = rapidxml::xml_node<char>;
using TAttribute = rapidxml::xml_attribute<char>;

// Walks a parsed XML document and hands its contents to a read target: the header from the root
// first, then the game object and the tables, and within them the objects and their fields. Names
// become numeric ids through a cache shared by the whole walk, and those ids choose the table, the
// field and the way a value is parsed. The target answers a field id with a type and a storage
// address, and values are parsed straight into that storage. One error flag collects failures: a
// bad root or header ends the walk, later ones skip the element concerned. A split read runs the
// walk twice over the same document.
constexpr const wchar_t* kPrefix = L"Error reading project file. ";

// The text of a text record written as the game's text field.
constexpr int32_t xnTextRecordText = fText;

// The names of one read by their bytes: a file repeats a few hundred names millions of times,
// so a small table with a cheap hash answers most look-ups before the registry is asked. An
// entry holds the registry's own name, compared whole, so a clash only costs a registry look-up.
class TNameIds {
public:
  // A name has one possible slot, and a newly resolved name replaces what was there. The length is
  // compared besides the words because eight and nine letters "a" give the same head and tail. For
  // a name of 20 bytes the words cover 0 to 7 and 12 to 19, so the memcmp checks the four bytes
  // from 8 on.
  int32_t Find(const char* name, size_t length) {
    const TWords words = WordsOf(name, length);
    TEntry& entry = entries_[Slot(words, length)];
    // The first and last eight bytes cover a name of up to sixteen; only longer ones compare
    // the bytes between.
    if (entry.name && entry.length == length && entry.words.head == words.head && entry.words.tail == words.tail &&
        (length <= 16 || std::memcmp(entry.name + 8, name + 8, length - 16) == 0))
      return entry.id;
    const int32_t id = FindXMLNameIdChars(name, static_cast<int32_t>(length));
    // An id of zero or less is never cached, so an unknown name asks the registry each time it
    // turns up. The entry keeps the registry's characters, not the document's, so it doesn't
    // depend on the text being read.
    const char* registered = id > 0 ? GetXMLNameChars(id) : nullptr;
    // Names such as "T123" are ids in text, not registered names: those always ask the registry.
    if (registered && std::strlen(registered) == length && std::memcmp(registered, name, length) == 0)
      entry = {registered, length, words, id};
    return id;
  }
  int32_t Of(const TNode* node) { return Find(node->name(), node->name_size()); }
  int32_t Of(const TAttribute* attribute) { return Find(attribute->name(), attribute->name_size()); }

private:
  static constexpr size_t kBits = 10;
  // A shorter name is folded into head whole, so that equal words mean equal bytes.
  struct TWords {
    uint64_t head = 0, tail = 0;
  };
  // From eight bytes on the two loads may overlap: a name of ten gives bytes 0 to 7 and 2 to 9. A
  // shorter name is shifted in byte by byte, since an eight-byte load would run past its end;
  // "cat" gives head 0x636174 and tail 0.
  static TWords WordsOf(const char* name, size_t length) {
    TWords words;
    if (length >= 8) {
      std::memcpy(&words.head, name, 8);
      std::memcpy(&words.tail, name + length - 8, 8);
    } else {
      for (size_t i = 0; i < length; ++i) words.head = words.head << 8 | static_cast<unsigned char>(name[i]);
    }
    return words;
  }
  // Multiplying carries differences in the low bits upwards, so the index is taken from the top.
  // The shift by 54 leaves ten bits, 0 to 1023, which always fits entries_.
  static size_t Slot(const TWords& words, size_t length) {
    const uint64_t mixed = (words.head * 0x9E3779B97F4A7C15ull) ^ (words.tail * 0xC2B2AE3D27D4EB4Full) ^ length;
    return static_cast<size_t>(mixed >> (64 - kBits));
  }
  struct TEntry {
    // Null marks a slot not yet used; Find tests it before anything else in the entry.
    const char* name = nullptr;
    size_t length = 0;
    TWords words;
    int32_t id = -1;
  };
  // The table is part of the walk object, which ReadXmlProjectNodes creates as a temporary, so it
  // takes stack space. Raising kBits by one doubles it.
  TEntry entries_[size_t(1) << kBits];
};

TString Name(const TNode* node) { return FromUTF8(std::string(node->name(), node->name_size())); }

// The result starts as the fallback, so an absent attribute returns it and callers can pass on a
// null from Find.
int32_t IntValue(const TAttribute* attribute, int32_t fallback) {
  int32_t value = fallback;
  if (attribute) ParseFieldValue(attribute->value(), attribute->value() + attribute->value_size(), ftInt, &value);
  return value;
}

bool BoolValue(const TAttribute* attribute) {
  bool value = false;
  if (attribute) ParseFieldValue(attribute->value(), attribute->value() + attribute->value_size(), ftBool, &value);
  return value;
}

// An absent attribute leaves value as it was, so the caller sets a default first. T has to be the
// storage type that belongs to type, since only the address is passed on: int32_t for ftInt, float
// for ftFloat.
template <class T> void ParseInto(const TAttribute* attribute, int32_t type, T& value) {
  if (attribute) ParseFieldValue(attribute->value(), attribute->value() + attribute->value_size(), type, &value);
}

// The attributes of one element by name id; later duplicates win, as they would in a walk.
// The first few names are resolved once, not on every look-up.
class TAttributes {
public:
  // Afterwards rest_ is the ninth attribute, or null when there are eight or fewer. With ten
  // attributes, eight are resolved here and the last two again on every Find.
  TAttributes(const TNode* node, TNameIds& names) : names_(names), rest_(node->first_attribute()) {
    for (; rest_ && count_ < kKept; rest_ = rest_->next_attribute()) kept_[count_++] = {names_.Of(rest_), rest_};
  }
  // Neither loop stops at a match, and the rest is searched after the kept ones; that is what lets
  // the last duplicate win. The result is null when no attribute has the id, and otherwise points
  // into the document, not into this object.
  const TAttribute* Find(int32_t id) const {
    const TAttribute* found = nullptr;
    for (int32_t i = 0; i < count_; ++i)
      if (kept_[i].id == id) found = kept_[i].attribute;
    for (const TAttribute* a = rest_; a; a = a->next_attribute())
      if (names_.Of(a) == id) found = a;
    return found;
  }
  int32_t Int(int32_t id, int32_t fallback) const { return IntValue(Find(id), fallback); }

private:
  static constexpr int32_t kKept = 8;
  struct TKept {
    int32_t id;
    const TAttribute* attribute;
  };
  TNameIds& names_;
  TKept kept_[kKept];
  int32_t count_ = 0;
  const TAttribute* rest_;  // the attributes after the kept ones
};

// The count serves to reserve list space in one step. It takes in every child node, whatever its
// name.
size_t CountChildren(const TNode* node) {
  size_t n = 0;
  for (const TNode* child = node->first_node(); child; child = child->next_sibling()) ++n;
  return n;
}

// The savegame names of the active-object tables and their objects.
int32_t SavegameAlias(const TNode* node) {
  // Asked only in savegame mode and only for names without an id. A match skips FindTable, but the
  // table still has to exist in the target and declare the same id in its attribute. Any other
  // name gives -1.
  static const struct {
    const char* name;
    int32_t tableId;
  } kAliases[] = {{"TextsSave", 24}, {"ActionsSave", 25}, {"AnimationsSave", 26}};
  for (const auto& alias : kAliases)
    if (node->name_size() == std::strlen(alias.name) && std::memcmp(node->name(), alias.name, node->name_size()) == 0)
      return alias.tableId;
  return -1;
}

// One object serves one walk, since the error flag is never reset. Target and options are held by
// reference and must outlive it.
class TXmlWalk {
public:
  TXmlWalk(TProjectReadTarget& target, const TXmlReadOptions& options) : target_(target), options_(options) {}

  bool Run(TNode* root) {
    Root(root);
    return !error_;
  }

private:
  void Unknown(const TNode* node) {
    if (gLogLevel >= 1) LogMessage(1, L"%sFound unknown tag: %s.", kPrefix, Name(node).c_str());
  }

  // Runs in every pass, so a split read calls the target's Header twice. The return statements
  // here end the walk, because without a known root, version and header the children can't be
  // interpreted.
  void Root(TNode* root) {
    int32_t id = names_.Of(root);
    if (id != options_.rootId) {
      if (gLogLevel >= 0)
        LogMessage(0, L"%sExpected tag %s but found %s", kPrefix, GetXMLName(options_.rootId).c_str(),
                   Name(root).c_str());
      error_ = true;
      return;
    }
    TAttributes attributes(root, names_);
    const TAttribute* version = attributes.Find(xnVersion);
    if (!version) {
      if (gLogLevel >= 0) LogMessage(0, L"%sMissing file version.", kPrefix);
      error_ = true;
      return;
    }
    int32_t versionNumber = IntValue(version, -1);
    // Stored before the target judges the header, so the caller learns the version even when the
    // target turns the file down.
    if (options_.versionOut) *options_.versionOut = versionNumber;
    if (!target_.Header(attributes.Int(xnProjectType, -1), attributes.Int(xnRevision, -1), versionNumber)) {
      error_ = true;
      return;
    }
    for (TNode* child = root->first_node(); child; child = child->next_sibling()) RootChild(child);
  }

  // Handles one child of the root. A failure sets the error flag and returns, and the loop in Root
  // still goes on to the next child.
  void RootChild(TNode* node) {
    int32_t id = names_.Of(node);
    if (id == xnGame || id == xnClipboard) {
      target_.Progress(-1);
      // The game object belongs to passes 0 and 2. Reading it in pass 1 as well would give the
      // target its fields twice.
      if (options_.pass == 1) return;
      if (!target_.BeginGame()) {
        if (gLogLevel >= 0) LogMessage(0, L"%sCould not find type group for game object.", kPrefix);
        error_ = true;
        return;
      }
      int32_t stamp = -1;
      // BeginGame needs nothing from the attributes, so fields are stored as they are met, unlike
      // in Object. The modification stamp is held back for EndGame, and name, id and order are
      // passed over.
      for (const TAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
        int32_t field = names_.Of(a);
        if (field == xnLastModified) {
          stamp = IntValue(a, -1);
        } else if (field >= 0 && field != xnName && field != xnId && field != xnOrder) {
          SimpleField(-1, field, a);
        }
      }
      Fields(node, -1);
      target_.EndGame(stamp);
      return;
    }
    int32_t tableId = -1;
    if (id < 0 && options_.savegame) tableId = SavegameAlias(node);
    if (id < 0 && tableId < 0) {
      Unknown(node);
      return;
    }
    if (tableId < 0) tableId = target_.FindTable(id);
    target_.Progress(tableId);
    bool preload = tableId == kPreloadTable;
    // Pass 0 reads just the preload table, pass 1 all the others, pass 2 everything. The test
    // comes before the checks below, so a bad table is reported in one pass of a split read, not
    // in both.
    if ((options_.pass == 0 && !preload) || (options_.pass == 1 && preload)) return;
    TString name = Name(node);
    if (tableId < 0 || !target_.HasTable(tableId)) {
      if (gLogLevel >= 0)
        LogMessage(0, L"%sFailed to get table %s (identifier %d).", kPrefix, name.c_str(), tableId);
      error_ = true;
      return;
    }
    TAttributes attributes(node, names_);
    // A missing attribute gives -1, which can't match here because negative table ids were refused
    // above.
    int32_t declared = attributes.Int(xnTableId, -1);
    if (declared != tableId) {
      if (gLogLevel >= 0)
        LogMessage(0, L"%sTable %s has invalid identifier. Expected identifier %d but found %d.", kPrefix,
                   name.c_str(), tableId, declared);
      error_ = true;
      return;
    }
    if (!target_.BeginTable(tableId, attributes.Int(xnVersionedId, -1))) {
      if (gLogLevel >= 0) LogMessage(0, L"%sCould not find type group for table %s", kPrefix, name.c_str());
      error_ = true;
      return;
    }
    for (TNode* object = node->first_node(); object; object = object->next_sibling()) Object(object, tableId);
  }

  // Attributes may come in any order, but BeginObject needs id, order, stamp and name before field
  // storage can be asked for. So the first loop picks those out and sets the field attributes
  // aside, to be stored once the object has begun.
  void Object(TNode* node, int32_t tableId) {
    int32_t id = -1, order = -1, stamp = -1;
    TCharString name;
    // The list is reused from object to object to save allocations. That works because objects
    // don't nest: nothing called from here comes back to Object.
    attributes_.clear();
    for (const TAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
      const int32_t field = names_.Of(a);
      switch (field) {
        case xnName: name = Text(a, ftString); break;
        case xnId: id = IntValue(a, -1); break;
        case xnOrder: order = IntValue(a, -1); break;
        case xnLastModified: stamp = IntValue(a, -1); break;
        default:
          if (field >= 0) attributes_.push_back({field, a});
          break;
      }
    }
    // EndObject is reached only for an object that is read. Passing over isn't an error; a failure
    // is, but the next object in the table is still tried.
    switch (target_.BeginObject(tableId, id, order, stamp, name)) {
      case TProjectReadTarget::TObjectStart::kRead: break;
      case TProjectReadTarget::TObjectStart::kPassOver: return;
      case TProjectReadTarget::TObjectStart::kFail: error_ = true; return;
    }
    for (const TNamedAttribute& a : attributes_) SimpleField(tableId, a.id, a.attribute);
    Fields(node, tableId);
    target_.EndObject();
  }

  // A negative type or null storage means the target doesn't want the field, which is skipped
  // without a message or an error. A tableId of -1 stands for the game object.
  void SimpleField(int32_t tableId, int32_t fieldId, const TAttribute* a) {
    int32_t type = target_.FieldType(tableId, fieldId);
    if (type < 0) return;
    void* storage = target_.FieldStorage(fieldId, type);
    if (!storage) return;
    if ((type == ftString || type == ftPath) && a->value_size() == 0)
      ValueAsString(storage).Clear();  // the empty text, as the binary form stores it
    else
      ParseFieldValue(a->value(), a->value() + a->value_size(), type, storage, &texts_);
    // Comes after the parse, so that the target is told once the storage holds the value.
    if (TProjectReadTarget::IsReadReported(type)) target_.FieldRead(fieldId, storage, type);
  }

  // Takes the fields written as child elements, with the same type and storage questions as
  // SimpleField. Field ids the target declines are skipped silently, while names without an id are
  // logged.
  void Fields(TNode* object, int32_t tableId) {
    for (TNode* node = object->first_node(); node; node = node->next_sibling()) {
      int32_t fieldId = names_.Of(node);
      if (fieldId < 0) {
        Unknown(node);  // passed over; the fields after it are still read
        continue;
      }
      int32_t type = target_.FieldType(tableId, fieldId);
      if (type < 0) continue;
      void* storage = target_.FieldStorage(fieldId, type);
      if (!storage) continue;
      Field(node, fieldId, type, storage);
      if (TProjectReadTarget::IsReadReported(type)) target_.FieldRead(fieldId, storage, type);
    }
  }

  // A missing coordinate becomes -1, not 0.
  TPoint ReadPoint(const TNode* node) {
    TAttributes a(node, names_);
    return TPoint(a.Int(xnX, -1), a.Int(xnY, -1));
  }

  // The file gives inclusive edges, so the size is one more than their difference: left 10 and
  // right 19 make a width of 10. Missing edges count as 0, so an element without any gives a
  // rectangle of one by one. Where right is below left, or bottom below top, that size keeps the
  // value the rectangle came with.
  void ReadRect(const TNode* node, TRect& rect) {
    TAttributes a(node, names_);
    int32_t top = a.Int(xnTop, 0), left = a.Int(xnLeft, 0), bottom = a.Int(xnBottom, 0), right = a.Int(xnRight, 0);
    rect.x = left;
    rect.y = top;
    // Edges far apart, as a broken file may give, saturate the size rather than overflow it.
    if (right >= left) rect.width = TruncateToInt(double(right) - left + 1);
    if (bottom >= top) rect.height = TruncateToInt(double(bottom) - top + 1);
  }

  // A missing table id becomes -2, which keeps it apart from a -1 written in the file; a missing
  // object id becomes -1. The link also records the field it was read from.
  TLink ReadLink(const TNode* node, int32_t fieldId) {
    TAttributes a(node, names_);
    TLink link;
    link.Init(a.Int(xnId, -1), a.Int(xnTableId, -2), fieldId, BoolValue(a.Find(xnParentLink)),
              BoolValue(a.Find(xnLinkAny)));
    return link;
  }

  // An absent or empty value gives the empty text.
  TCharString Text(const TAttribute* attribute, int32_t type) {
    TCharString text;
    if (attribute && attribute->value_size() > 0)
      ParseFieldValue(attribute->value(), attribute->value() + attribute->value_size(), type, &text, &texts_);
    return text;
  }

  // A color is written only for color-key sprites, so its absence is normal and gives 0. Position
  // is the only child that is used; cutting and transparent elements are accepted and ignored.
  // Another tag sets the error flag, but the sprite stays in place with what was read.
  void ReadSprite(const TNode* node, TSprite& sprite) {
    TAttributes a(node, names_);
    sprite.GetPath() = Text(a.Find(xnPath), ftPath);
    sprite.GetName() = Text(a.Find(xnName), ftString);
    sprite.SetPause(static_cast<int16_t>(a.Int(xnPause, 0)));
    sprite.SetTransparency(a.Int(xnTransparency, -1));
    sprite.SetTransparentColor(static_cast<int32_t>(a.Int(xnTranspColor, 0)));
    for (const TNode* child = node->first_node(); child; child = child->next_sibling()) {
      int32_t id = names_.Of(child);
      if (id == xnPosition) {
        sprite.SetPosition(ReadPoint(child));
      } else if (id != xnCutting && id != xnTransparent) {
        if (gLogLevel >= 0)
          LogMessage(0, L"%sFailed to read sprite. Expected tag %s but found %s.", kPrefix,
                     GetXMLName(xnPosition).c_str(), Name(child).c_str());
        error_ = true;
      }
    }
  }

  // Single values replace what the storage holds, while lists append to it. The tags of list
  // entries are not checked: every child counts as an entry. Types without a case here leave the
  // storage as it is.
  void Field(const TNode* node, int32_t fieldId, int32_t type, void* storage) {
    size_t entries = 0;
    if (type != ftPoint && type != ftRect && type != ftLink && type != ftSprite) entries = CountChildren(node);
    auto each = [&](auto&& read) {
      for (const TNode* child = node->first_node(); child; child = child->next_sibling()) read(child);
    };
    switch (type) {
      case ftPoint: ValueAsPoint(storage) = ReadPoint(node); break;
      case ftRect: ReadRect(node, ValueAsRect(storage)); break;
      case ftLink: ValueAsLink(storage) = ReadLink(node, fieldId); break;
      case ftSprite: ReadSprite(node, ValueAsSprite(storage)); break;
      case ftPointList: {
        auto& list = ValueAsPointList(storage);
        // Existing entries are counted in: a list of two with five children reserves seven.
        list.reserve(list.size() + entries);
        each([&](const TNode* c) { list.push_back(ReadPoint(c)); });
        break;
      }
      case ftRectList: {
        auto& list = ValueAsRectList(storage);
        list.reserve(list.size() + entries);
        // The entry is added first and filled through the returned reference, which stays valid
        // because nothing else is added to the list meanwhile.
        each([&](const TNode* c) { ReadRect(c, list.emplace_back()); });
        break;
      }
      case ftSpriteList: {
        auto& list = ValueAsSpriteList(storage);
        list.reserve(list.size() + entries);
        each([&](const TNode* c) { ReadSprite(c, list.emplace_back()); });
        break;
      }
      case ftLinkList: {
        auto& list = ValueAsLinkList(storage);
        list.reserve(list.size() + entries);
        each([&](const TNode* c) { list.push_back(ReadLink(c, fieldId)); });
        break;
      }
      case ftStringList:
      case ftPathList: {
        auto& list = type == ftPathList ? ValueAsPathList(storage) : ValueAsStringList(storage);
        list.reserve(list.size() + entries);
        each([&](const TNode* c) {
          TAttributes a(c, names_);
          // Path lists accept just the path attribute; string lists fall back to the text
          // attribute when it is absent. An entry with neither is added as empty text, so later
          // entries keep their positions.
          const TAttribute* text = a.Find(xnPath);
          if (!text && type == ftStringList) text = a.Find(xnText);
          list.push_back(Text(text, type == ftPathList ? ftPath : ftString));
        });
        break;
      }
      case ftIntList: {
        auto& list = ValueAsIntList(storage);
        list.reserve(list.size() + entries);
        each([&](const TNode* c) {
          // An entry without the attribute is added as 0 and not dropped, so that the index of
          // each later entry still holds.
          int32_t value = 0;
          ParseInto(TAttributes(c, names_).Find(xnInt), ftInt, value);
          list.push_back(value);
        });
        break;
      }
      case ftFloatList: {
        auto& list = ValueAsFloatList(storage);
        list.reserve(list.size() + entries);
        each([&](const TNode* c) {
          float value = 0;
          ParseInto(TAttributes(c, names_).Find(xnFloat), ftFloat, value);
          list.push_back(value);
        });
        break;
      }
      case ftRecordList: {
        auto& list = ValueAsRecordList(storage);
        list.reserve(list.size() + entries);
        each([&](const TNode* c) {
          TAttributes a(c, names_);
          TTextRecord& record = list.emplace_back();
          // The dedicated record text name is tried first, then the game's text field name. A
          // record without a language gets -1.
          const TAttribute* text = a.Find(xnRecordText);
          record.text = Text(text ? text : a.Find(xnTextRecordText), ftString);
          record.speechPath = Text(a.Find(xnPath), ftString);
          record.language = a.Int(xnInt, -1);
        });
        break;
      }
      case ftBoolList: {
        auto& bits = ValueAsBoolList(storage);
        each([&](const TNode* c) {
          // The temporary TAttributes is gone after this line, but the attribute belongs to the
          // document and stays valid. Just a single capital T is true; "t", "1" or a missing value
          // adds a false bit, which keeps the positions.
          const TAttribute* value = TAttributes(c, names_).Find(xnValue);
          bits.PushBack(value && value->value_size() == 1 && value->value()[0] == 'T');
        });
        break;
      }
      default: break;
    }
  }

  struct TNamedAttribute {
    int32_t id;
    const TAttribute* attribute;
  };

  TProjectReadTarget& target_;
  const TXmlReadOptions& options_;
  bool error_ = false;
  // The field attributes of the current object, by id.
  std::vector<TNamedAttribute> attributes_;
  // The read's texts share chunks instead of taking one allocation each.
  TTextPool texts_;
  TNameIds names_;
};

}  // namespace

// The root is null for a document without elements; that counts as failure, with no message from
// here.
bool ReadXmlProjectNodes(TNode* root, TProjectReadTarget& target, const TXmlReadOptions& options) {
  if (!root) return false;
  return TXmlWalk(target, options).Run(root);
}

// For a split read the caller passes the same text object to pass 0 and then pass 1, since pass 1
// reads nothing from the stream and asks it just for its mode. When reading or parsing fails,
// versionOut is left untouched.
bool ReadXmlProjectFile(TQedFile& stream, const TString& key, int32_t rootId, int32_t pass, int32_t* versionOut,
                        TProjectReadTarget& target, TXmlProjectText& text) {
  if (pass != 1 && !text.Read(stream, key)) return false;
  TXmlReadOptions options;
  options.rootId = rootId;
  options.pass = pass;
  options.savegame = stream.IsSavegameMode();
  options.versionOut = versionOut;
  bool result = ReadXmlProjectNodes(text.GetDocument().first_node(), target, options);
  // Pass 0 keeps the document for pass 1, even if its walk failed; the other passes drop it
  // whatever the result.
  if (pass != 0) text.Clear();
  return result;
}

bool ReadXmlProjectBuffer(const TString& text, TProjectReadTarget& target) {
  TXmlProjectText document;
  std::string utf8 = ToUTF8(text);
  if (!document.ParseClipboard(utf8.data(), utf8.size())) return false;
  return ReadXmlProjectNodes(document.GetDocument().first_node(), target, TXmlReadOptions());
}
