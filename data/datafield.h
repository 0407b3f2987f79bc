// One field's descriptor: id, type, link table, storage kind, version ranges and storage place.
#pragma once

#include <cstdint>

/// Version v lies in the half-open range from..to when v >= from and (to == -1 or v < to).
inline bool IsVersionInRange(int32_t version, int32_t from, int32_t to) {
  return version >= from && (to == -1 || version < to);
}

/// Where something is stored: 0 project files only, 1 savegames only, 2 both.
enum TStorageKind { skProject = 0, skSavegame = 1, skBoth = 2 };

inline bool KindMatchesSide(int32_t kind, bool savegame) {
  return savegame ? kind == skSavegame || kind == skBoth : kind == skProject || kind == skBoth;
}

class TDataField {
public:
  /// Range 2 (-1, -1), kind 0.
  TDataField(int32_t id, int32_t type, int32_t linkTable, int32_t from1, int32_t to1)
      : id_(id), linkTable_(linkTable), type_(type), from1_(from1), to1_(to1) {}
  /// Not a link field: link table -2.
  TDataField(int32_t id, int32_t type, int32_t from1, int32_t to1)
      : TDataField(id, type, -2, from1, to1) {}
  TDataField(int32_t id, int32_t type, int32_t kind, int32_t from1, int32_t to1, int32_t from2,
             int32_t to2, int32_t linkTable)
      : id_(id), linkTable_(linkTable), type_(type), from1_(from1), to1_(to1), from2_(from2),
        to2_(to2), kind_(kind) {}

  int32_t GetId() const { return id_; }
  int32_t GetType() const { return type_; }
  /// The table that links point to; -2 when not fixed or not a link field.
  int32_t GetLinkTable() const { return linkTable_; }
  int32_t GetKind() const { return kind_; }
  int32_t GetFrom() const { return from1_; }
  int32_t GetTo() const { return to1_; }
  int32_t GetSavegameFrom() const { return from2_; }
  int32_t GetSavegameTo() const { return to2_; }
  /// Byte offset in the inline block or the heap block; -1 for none.
  int32_t GetOffset() const { return offset_; }
  bool IsInHeap() const { return inHeap_; }
  /// Present in the loaded data version.
  bool IsActive() const { return active_; }
  bool MatchesSide(bool savegame) const { return KindMatchesSide(kind_, savegame); }

private:
  friend class TTypeGroup;

  int32_t id_;
  int32_t linkTable_;
  int32_t type_;
  int32_t from1_, to1_;
  int32_t from2_ = -1, to2_ = -1;
  int32_t kind_ = skProject;
  int32_t offset_ = -1;
  bool inHeap_ = false;
  bool active_ = false;
};
