// Walks the data block of a binary project file: tree, header, the game object and each table.
#include "files/qbinreader.h"

#include <vector>

#include "base/log.h"
#include "base/membuffer.h"
#include "data/charstring.h"
#include "data/game/game_fields.h"
#include "data/textpool.h"
#include "data/xmlnames.h"
#include "files/qbinformat.h"
#include "files/qbininflate.h"

namespace {

constexpr int32_t kNameField = 12, kIdField = 13, kOrderField = 14, kStampField = 55;

// ReadTable reads these ahead of an object's other values. Their type stays -1, so that ReadFields
// does not read them again.
bool IsHeaderField(int32_t id) { return id == kNameField || id == kIdField || id == kOrderField || id == kStampField; }
// Run reads these three values right after the tree, so their nodes are skipped in its loop over
// the sections.
bool IsRootHeader(int32_t id) { return id == xnProjectType || id == xnRevision || id == xnVersion; }

// The tree comes first and the values follow without ids or lengths, so the walk must consume each
// value in tree order, even one that nobody keeps. One value decoded with the wrong type would
// shift all that follow.
class TWalk {
public:
  TWalk(TQbinInput& in, int32_t pass, TProjectReadTarget& target) : in_(in), pass_(pass), target_(target) {}

  bool Run(int32_t* versionOut) {
    TQbinNode root;
    if (!ReadStructureNode(in_, root)) return false;
    uint32_t first = 0;
    int32_t projectType = 0, revision = 0, version = 0;
    if (!in_.U32(first)) return false;
    // The first word is either the marker, with the project type after it, or the project type
    // itself. A first word of 3 gives project type 3 and a game section without a stamp.
    stamps_ = first == kQbinSectionMarker;
    if (stamps_ ? !in_.Int32(projectType) : false) return false;
    if (!stamps_) projectType = static_cast<int32_t>(first);
    if (!in_.Int32(revision) || !in_.Int32(version)) return false;
    // Set before the target is asked, so the caller learns the version even when Header refuses
    // the file.
    if (versionOut) *versionOut = version;
    if (!target_.Header(projectType, revision, version)) return false;

    // An unknown table does not stop the walk: the sections after it are still delivered, and only
    // the final result becomes false.
    bool complete = true;
    for (const TQbinNode& node : root.children) {
      if (IsRootHeader(node.id)) continue;
      if (node.id == fGame) {
        if (!ReadGame(node)) return false;
        continue;
      }
      bool known = true;
      if (!ReadTable(node, known)) return false;
      complete = complete && known;
      if (pass_ == 0 && preloadRead_) break;  // nothing after the preload table is needed yet
    }
    return complete;
  }

private:
  // The types of the object node's value fields, resolved once per section.
  bool ResolveTypes(int32_t tableId, const std::vector<TQbinNode>& fields) {
    // Starts every entry at -1, the mark for a field without a value to read; the header fields
    // keep it.
    types_.assign(fields.size(), -1);
    ids_.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      ids_[i] = fields[i].id;
      if (IsHeaderField(fields[i].id)) continue;
      types_[i] = target_.FieldType(tableId, fields[i].id);
      // Without a type the value's length is unknown and the next value cannot be found, so this
      // ends the walk even in a section that is being skipped.
      if (types_[i] < 0) {
        if (gLogLevel >= kLogError)
          LogMessage(kLogError, L"Binary project file names field %d, which no table has", fields[i].id);
        return false;
      }
    }
    return true;
  }

  // After BeginGame or BeginTable: where the section's fields go, when the target can say.
  void PlanPlaces() {
    // Cleared for each section, so that no place from the previous one remains. The arrays run
    // parallel to ids_ and types_, which ResolveTypes must have filled.
    places_.assign(ids_.size(), TFieldPlace());
    planned_ = target_.PlanFields(ids_.data(), types_.data(), ids_.size(), places_.data());
  }

  // Reads one object's values. With keep false they are still decoded, since only that moves the
  // stream to the next object.
  bool ReadFields(bool keep) {
    unsigned char* blocks[TFieldPlace::kBlocks] = {};
    // The plan gives block and offset per field for the whole section, while the blocks are asked
    // for again for each object. If either is refused, FieldStorage is asked field by field.
    const bool planned = keep && planned_ && target_.ObjectBlocks(blocks);
    for (size_t i = 0; i < types_.size(); ++i) {
      const int32_t type = types_[i];
      if (type < 0) continue;
      void* storage = nullptr;
      if (planned) {
        // A null block leaves storage null, and the value is then skipped.
        if (unsigned char* block = blocks[places_[i].block]) storage = block + places_[i].offset;
      } else if (keep) {
        storage = target_.FieldStorage(ids_[i], type);
      }
      if (!storage) {
        if (!SkipFieldValueBinary(in_, type)) return false;
        continue;
      }
      if (!ReadFieldValueBinary(in_, storage, type, ids_[i])) return false;
      // Comes after decoding, so the target sees the finished value in its storage.
      if (TProjectReadTarget::IsReadReported(type)) target_.FieldRead(ids_[i], storage, type);
    }
    return true;
  }

  // Unlike a table, the game object is kept in whichever pass reaches it. Its stamp is in the
  // block only when the block began with the marker, and is 0 otherwise.
  bool ReadGame(const TQbinNode& node) {
    int32_t stamp = 0;
    if (stamps_ && !in_.Int32(stamp)) return false;
    target_.Progress(-1);
    if (!ResolveTypes(-1, node.children)) return false;
    if (!target_.BeginGame()) return in_.Fail(L"the game object has no type group");
    PlanPlaces();
    if (!ReadFields(true)) return false;
    target_.EndGame(stamp);
    return true;
  }

  // A table that is unknown or belongs to another pass is walked like any other, but its objects
  // are passed over and the target gets no BeginTable for it.
  bool ReadTable(const TQbinNode& node, bool& known) {
    if (node.children.size() != 1) return in_.Fail(L"a table node has no single object node");
    const std::vector<TQbinNode>& fields = node.children[0].children;
    const int32_t tableId = target_.FindTable(node.id);
    known = tableId >= 0;
    // Pass 0 keeps the preload table alone, pass 1 all known tables but that one, pass 2 all known
    // ones.
    const bool keep = known && (pass_ == 0 ? tableId == kPreloadTable : pass_ == 2 || tableId != kPreloadTable);
    if (known && tableId == kPreloadTable) preloadRead_ = true;
    if (known) target_.Progress(tableId);
    // An unknown table passes -2 because -1 already means the game object; the types then have to
    // come from other tables.
    if (!ResolveTypes(known ? tableId : -2, fields)) return false;

    uint32_t first = 0;
    int32_t versionedId = -1, count = 0;
    if (!in_.U32(first)) return false;
    const bool hasVersionedId = first == kQbinSectionMarker;
    if (hasVersionedId && !in_.Int32(versionedId)) return false;
    // Every object holds at least its id and order.
    if (!in_.Count(count, 8)) return false;
    // A table without the marker reports -1 as its versioned id.
    if (keep && !target_.BeginTable(tableId, hasVersionedId ? versionedId : -1))
      return in_.Fail(L"a table has no type group");
    if (keep) PlanPlaces();

    const bool hasName = !fields.empty() && fields[0].id == kNameField;
    const bool hasStamp = fields.size() > 3 && fields[3].id == kStampField;
    TCharString name;
    for (int32_t i = 0; i < count; ++i) {
      // A stamp of -1 reaches the target when the table has no stamp field.
      int32_t id = 0, order = 0, stamp = -1;
      if (hasName ? !in_.Text(name) : false) return false;
      if (!in_.Int32(id) || !in_.Int32(order)) return false;
      if (hasStamp && !in_.Int32(stamp)) return false;
      using TStart = TProjectReadTarget::TObjectStart;
      // kPassOver drops the object's values but goes on with the next, kFail ends the walk, and
      // only kRead stores values and leads to EndObject.
      const TStart start = keep ? target_.BeginObject(tableId, id, order, stamp, name) : TStart::kPassOver;
      if (start == TStart::kFail) return false;
      if (!ReadFields(start == TStart::kRead)) return false;
      if (start == TStart::kRead) target_.EndObject();
    }
    return true;
  }

  TQbinInput& in_;
  int32_t pass_;
  TProjectReadTarget& target_;
  // The current section's fields: types (negative for the header fields), ids and places.
  std::vector<int32_t> types_;
  std::vector<int32_t> ids_;
  std::vector<TFieldPlace> places_;
  // Whether places_ holds for the current section.
  bool planned_ = false;
  bool stamps_ = false;
  // Set when the preload table is met; in pass 0 it ends the loop in Run after that table's
  // section.
  bool preloadRead_ = false;
};

}  // namespace

bool ReadQbinBlockData(const unsigned char* data, uint64_t size, int32_t pass, TProjectReadTarget& target,
                       int32_t* versionOut) {
  // The pool lasts for this walk only; the texts read may outlive it.
  TTextPool texts;
  TQbinInput in(data, size, &texts);
  return TWalk(in, pass, target).Run(versionOut);
}

namespace {

// The target receives objects while the stream is still being inflated, so a fault found later,
// even by Finish, returns false after data was delivered.
bool WalkInflated(TQbinInflater& inflater, uint64_t rawSize, int32_t pass, TProjectReadTarget& target,
                  int32_t* versionOut) {
  TTextPool texts;
  TQbinInput in(inflater, rawSize, &texts);
  if (!TWalk(in, pass, target).Run(versionOut)) return false;
  // The preload stops early; the continuation inflates the stream again and checks it whole.
  return pass == 0 || inflater.Finish();
}

// The walk over a block as stored: raw when its length is the raw size, else inflated as the
// walk goes.
bool WalkStored(const unsigned char* stored, uint64_t storedSize, uint64_t rawSize, int32_t pass,
                TProjectReadTarget& target, int32_t* versionOut) {
  // Equal sizes are the only mark of a raw block; there is no separate flag.
  if (storedSize == rawSize) return ReadQbinBlockData(stored, storedSize, pass, target, versionOut);
  TQbinInflater inflater(stored, storedSize, rawSize);
  return WalkInflated(inflater, rawSize, pass, target, versionOut);
}

// The preload keeps the block as stored with its raw size after it, for the continuation: the
// raw block, several times larger, is never held whole.
constexpr uint64_t kKeptSizeBytes = 4;

}  // namespace

bool ReadQbinCompressedData(const unsigned char* stored, uint64_t storedSize, uint64_t rawSize,
                            TProjectReadTarget& target, int32_t* versionOut) {
  TQbinInflater inflater(stored, storedSize, rawSize);
  return WalkInflated(inflater, rawSize, 2, target, versionOut);
}

bool ReadQbinFile(TFile& stream, int32_t pass, TProjectReadTarget& target, int32_t* versionOut, TMemoryBuffer& block,
                  bool inflateWhole) {
  // Pass 2 either streams or, with inflateWhole, holds the raw block. Pass 0 fills block for pass
  // 1, which does not touch the stream.
  if (pass == 2 && !inflateWhole) {
    // A compressed block streams from the file into the walk; only a raw one is read whole.
    uint32_t rawSize = 0, storedSize = 0;
    if (!ReadQbinHeader(stream, rawSize, storedSize)) return false;
    if (storedSize != rawSize) {
      if (!QbinRawSizePlausible(rawSize, storedSize)) return false;
      TQbinInflater inflater(stream, storedSize, rawSize);
      return WalkInflated(inflater, rawSize, pass, target, versionOut);
    }
    bool ok = ReadQbinBody(stream, block, storedSize);
    ok = ok && ReadQbinBlockData(block.GetData(), block.GetDataLen(), pass, target, versionOut);
    // Freed whether the walk succeeded or not.
    block.Free();
    return ok;
  }
  if (pass == 2) {
    // The whole block is inflated and its length checked before the walk starts, so damage to the
    // stream is found before the target's first call.
    const bool ok = ReadQbinBlock(stream, block) &&
                    ReadQbinBlockData(block.GetData(), block.GetDataLen(), pass, target, versionOut);
    block.Free();
    return ok;
  }
  if (pass == 0) {
    uint32_t rawSize = 0;
    const bool ok = ReadQbinStored(stream, block, rawSize) &&
                    WalkStored(block.GetData(), block.GetDataLen(), rawSize, pass, target, versionOut);
    // Low byte first, as LoadU32 reads it back: a raw size of 0x00012345 is kept as 45 23 01 00.
    const unsigned char size[kKeptSizeBytes] = {uint8_t(rawSize), uint8_t(rawSize >> 8), uint8_t(rawSize >> 16),
                                                uint8_t(rawSize >> 24)};
    // Appended only after the walk, because WalkStored compares the block's length with the raw
    // size. 1000 stored bytes become 1004 here, and pass 1 takes the 4 off again.
    if (ok) block.AppendData(size, kKeptSizeBytes);
    else block.Free();
    return ok;
  }
  if (block.GetDataLen() < kKeptSizeBytes) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Binary project file: no block kept from the preload pass");
    return false;
  }
  const uint64_t storedSize = block.GetDataLen() - kKeptSizeBytes;
  const bool ok = WalkStored(block.GetData(), storedSize, TQbinInput::LoadU32(block.GetData() + storedSize), pass,
                             target, versionOut);
  // The kept block serves one continuation; another needs a new preload.
  block.Free();
  return ok;
}
