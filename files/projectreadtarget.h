// What the binary and the XML project-file walks fill: one interface for both forms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/fieldtype.h"

class TCharString;

/// The table that the preload pass reads (the loading screens).
constexpr int32_t kPreloadTable = 21;

/// Where a field of a section lies in every object the section fills, resolved once per section
/// so that the binary walk need not ask for each value.
struct TFieldPlace {
  enum : uint8_t { kDropped, kInline, kHeap, kBlocks };
  uint8_t block = kDropped;
  int32_t offset = 0;
};

/// The walks decode; the target knows the schema and keeps what it is given. Each value goes
/// into the storage FieldStorage hands out, so that no value is copied on its way in.
class TProjectReadTarget {
public:
  virtual ~TProjectReadTarget() = default;

  /// The file's numbers (-1 where the file has none); false ends the read.
  virtual bool Header(int32_t projectType, int32_t revision, int32_t version) = 0;
  /// The table id of a table's XML name id, negative when the schema has none.
  virtual int32_t FindTable(int32_t xmlNameId) = 0;
  virtual bool HasTable(int32_t tableId) = 0;
  /// The type of a field of the table (-1 the game object, -2 an unknown table). A field the
  /// table lacks is logged and gets the type another table gives it, so that its value can be
  /// decoded and dropped; negative when no table has the field.
  virtual int32_t FieldType(int32_t tableId, int32_t fieldId) = 0;
  /// Reading of a table (-1 the game object) begins.
  virtual void Progress(int32_t tableId) = 0;

  /// The game object's fields follow; false when it has no type group.
  virtual bool BeginGame() = 0;
  /// The game object's stamp as the file gives it.
  virtual void EndGame(int32_t stamp) = 0;
  /// versionedId is -1 when the file has none; false when the table has no type group.
  virtual bool BeginTable(int32_t tableId, int32_t versionedId) = 0;

  enum class TObjectStart { kRead, kPassOver, kFail };
  /// -1 for a missing id, order or stamp. The target may take the name over, leaving it empty.
  /// kPassOver: the object's values are dropped; kFail: the object cannot be taken (logged by
  /// the target).
  virtual TObjectStart BeginObject(int32_t tableId, int32_t id, int32_t order, int32_t stamp,
                                   TCharString& name) = 0;
  virtual void EndObject() = 0;

  /// Where the current object's value goes; null drops it.
  virtual void* FieldStorage(int32_t fieldId, int32_t type) = 0;
  /// After a link or link-list value was read into FieldStorage's place; the walks call it for
  /// these types only (the back links), sparing a call for every other value.
  virtual void FieldRead(int32_t fieldId, void* storage, int32_t type) = 0;
  static bool IsReadReported(int32_t type) { return type == ftLink || type == ftLinkList; }

  /// The places of the current section's fields (after BeginGame or BeginTable); false when the
  /// target hands out storage per value only.
  virtual bool PlanFields(const int32_t* /*fieldIds*/, const int32_t* /*types*/, size_t /*count*/,
                          TFieldPlace* /*places*/) {
    return false;
  }
  /// The current object's blocks by TFieldPlace::block (a null block drops its values); false
  /// when this object takes FieldStorage for each value.
  virtual bool ObjectBlocks(unsigned char* /*blocks*/[TFieldPlace::kBlocks]) { return false; }
};
