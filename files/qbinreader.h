// The walk over a binary project file's data block: it decodes the tree, the header and every
// section, and hands objects and field storage to a target that knows the schema.
#pragma once

#include <cstdint>

class TCharString;
class TFile;
class TMemoryBuffer;

/// The table that the preload pass reads (the loading screens).
constexpr int32_t kQbinPreloadTable = 21;

/// What a read fills. The walk asks for each field's type by field id so that it can decode
/// (and, for objects it does not keep, drop) every value without misreading the next.
class TQbinReadTarget {
public:
  virtual ~TQbinReadTarget() = default;
  /// After the header; false ends the read (logged by the target).
  virtual bool Header(int32_t projectType, int32_t revision, int32_t version) = 0;
  /// The table id for a table node, negative when the schema has none.
  virtual int32_t FindTable(int32_t xmlNameId) = 0;
  /// The type of a field of the table (-1 the game object, -2 an unknown table); negative
  /// when no table of the schema has the field.
  virtual int32_t FieldType(int32_t tableId, int32_t fieldId) = 0;
  virtual void BeginGame() = 0;
  virtual void EndGame(int32_t stamp) = 0;
  virtual void BeginTable(int32_t tableId, bool hasVersionedId, int32_t versionedId) = 0;
  /// False ends the read (logged by the target).
  virtual bool BeginObject(int32_t tableId, int32_t id, int32_t order, int32_t stamp, TCharString& name) = 0;
  virtual void EndObject() = 0;
  /// Where the current object's value goes; null drops it.
  virtual void* FieldStorage(int32_t fieldId, int32_t type) = 0;
  /// After a value was read into FieldStorage's place.
  virtual void FieldRead(int32_t fieldId, void* storage, int32_t type) = 0;
};

/// Passes 0 and 2 read the stream's image into the process-wide working block; pass 1 walks
/// the block that pass 0 kept. Pass 0 keeps the game object and the preload table, pass 1
/// everything but the preload table, pass 2 everything. False, logged, for a broken file or
/// one holding a table the schema does not know (whose section is skipped).
bool ReadQbinFile(TFile& stream, int32_t pass, TQbinReadTarget& target, int32_t* versionOut);

/// The same walk over a block in memory (pass 2 unless given).
bool ReadQbinBlockData(const unsigned char* data, uint64_t size, int32_t pass, TQbinReadTarget& target,
                       int32_t* versionOut);

/// The block shared by the writer and the reader; kept from pass 0 to pass 1.
TMemoryBuffer& QbinWorkingBuffer();
