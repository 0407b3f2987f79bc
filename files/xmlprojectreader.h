// Reading an XML project file: the walk over the parsed document that fills a read target.
#pragma once

#include <cstdint>

#include "base/tstring.h"

class TCharString;
class TQedFile;

namespace rapidxml {
template <class Ch>
class xml_node;
}

/// The table the preload pass reads (the loading screens).
constexpr int32_t kXmlPreloadTable = 21;

/// What a walk fills; the database implements it. Failures it reports itself are logged by it.
class TXmlReadTarget {
public:
  virtual ~TXmlReadTarget() = default;
  /// The root's numbers (-1 when absent); false ends the walk.
  virtual bool Header(int32_t projectType, int32_t revision, int32_t version) = 0;
  /// The table id of a table's XML name id, negative when there is none.
  virtual int32_t FindTable(int32_t xmlNameId) = 0;
  /// The field's type in the table (-1 the game object), negative when the table lacks it.
  virtual int32_t FieldType(int32_t tableId, int32_t fieldId) = 0;
  /// Reading of a table (-1 the game object) begins.
  virtual void Progress(int32_t tableId) = 0;
  /// The root object's fields follow; false when it has no type group.
  virtual bool BeginGame() = 0;
  virtual bool HasTable(int32_t tableId) = 0;
  /// False when the table has no type group.
  virtual bool BeginTable(int32_t tableId, int32_t versionedId) = 0;
  /// An object's fields follow (-1 for a missing id, order or stamp); false passes them over.
  virtual bool BeginObject(int32_t tableId, int32_t id, int32_t order, int32_t stamp,
                           const TCharString& name) = 0;
  /// The end of the current object (the game object's stamp for the root object).
  virtual void EndObject(int32_t stamp) = 0;
  /// Where the current object's value goes; null drops it.
  virtual void* FieldStorage(int32_t fieldId, int32_t type) = 0;
  /// After a value was read into FieldStorage's place.
  virtual void FieldRead(int32_t fieldId, void* storage, int32_t type) = 0;
};

struct TXmlReadOptions {
  int32_t rootId = 100;  // 33 for a savegame
  int32_t pass = 2;      // 0 preload, 1 its continuation, 2 whole
  bool savegame = false;
  int32_t* versionOut = nullptr;
};

/// Walks the document's root element; false when anything went wrong (every problem is logged,
/// and the walk goes on past it so that one file reports them all).
bool ReadXmlProjectNodes(rapidxml::xml_node<char>* root, TXmlReadTarget& target,
                         const TXmlReadOptions& options);

/// Passes 0 and 2 read and parse the stream (plain, enciphered with key, or chunked); pass 1
/// walks the document that pass 0 kept. The savegame mode comes from the stream.
bool ReadXmlProjectFile(TQedFile& stream, const TString& key, int32_t rootId, int32_t pass,
                        int32_t* versionOut, TXmlReadTarget& target);

/// Reads project-file text held in memory (root 100, game mode, pass 2).
bool ReadXmlProjectBuffer(const TString& text, TXmlReadTarget& target);
