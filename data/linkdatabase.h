// What values and objects need of the database that owns them and that links point into.
#pragma once

#include <cstdint>
#include <vector>

#include "data/objectkey.h"

class TCharString;
class TGameFileAccess;
class TQuenvalineObject;
class TString;

/// One plain link from a source object's field to a target object.
struct TBackLink {
  TObjectKey source;
  TObjectKey target;
  int32_t fieldId = -1;
  bool operator==(const TBackLink&) const = default;
};

/// The database root implements it; objects reach their owner only through it.
class TLinkDatabase {
public:
  /// The name of the object with this key; null when there is none.
  virtual const TCharString* FindObjectName(const TObjectKey& key) = 0;
  /// Drops the back-link record {from, to, fieldId}.
  virtual void RemoveBackLink(const TObjectKey& from, const TObjectKey& to, int32_t fieldId) = 0;
  /// Records {from, to, fieldId}; sorted puts it at its place, once.
  virtual void AddBackLink(const TObjectKey& from, const TObjectKey& to, int32_t fieldId, bool sorted) = 0;
  /// Appends every record whose target is the key; out is not cleared.
  virtual void GetBackLinks(const TObjectKey& target, std::vector<TBackLink>& out) = 0;

  /// The object with this key; null when there is none.
  virtual TQuenvalineObject* FindObject(const TObjectKey& key) = 0;
  /// The object of the table with that name (value tags name values so); null when there is
  /// none or the database names nothing.
  virtual TQuenvalineObject* FindObjectByName(const TString&, int32_t) { return nullptr; }
  /// The game files its objects read (the speech files of texts); null when it has none.
  virtual TGameFileAccess* GetGameFiles() { return nullptr; }
  /// What links marked any resolve to.
  virtual TQuenvalineObject* GetAnyObject() = 0;
  /// The new key of a duplicated object; (-1, -1) when it was not duplicated.
  virtual TObjectKey LookupDuplicate(const TObjectKey& key) = 0;
  /// Takes the object and everything it owns out of the database (detached from its parent
  /// first); false when it cannot be removed.
  virtual bool RemoveObject(TQuenvalineObject* object, int32_t notify, int32_t release) = 0;
  /// The same for an object whose parent already let go of it: its children, then its table.
  virtual bool RemoveObjectTree(TQuenvalineObject* object, int32_t release) = 0;

  virtual void SetModified(bool modified) = 0;
  virtual int32_t GetRevision() const = 0;
  /// While the database is cleared or destroyed, dying objects leave links alone.
  virtual bool IsClearing() const = 0;

  /// The object's place in its table's name index, -1 when not there; called before a rename.
  virtual int32_t FindNamePosition(TQuenvalineObject* object) = 0;
  /// Moves the object in its table's name index after a rename; hint is the old place.
  virtual void UpdateNamePosition(TQuenvalineObject* object, int32_t hint) = 0;

  /// Counts the changes that can lower or raise a list's highest order other than appending:
  /// an order set, an entry leaving a list, a list copied over, an object leaving its table.
  void NoteSiblingChange() { ++siblingChanges_; }
  uint64_t GetSiblingChanges() const { return siblingChanges_; }

protected:
  ~TLinkDatabase() = default;

private:
  uint64_t siblingChanges_ = 0;
};
