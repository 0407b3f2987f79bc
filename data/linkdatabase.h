// What the value operations need of the database that link values point into.
#pragma once

#include <cstdint>

#include "data/objectkey.h"

class TCharString;

class TLinkDatabase {
public:
  /// The name of the object with this key; null when there is none.
  virtual const TCharString* FindObjectName(const TObjectKey& key) = 0;
  /// Drops the back-link record {from, to, fieldId}.
  virtual void RemoveBackLink(const TObjectKey& from, const TObjectKey& to, int32_t fieldId) = 0;

protected:
  ~TLinkDatabase() = default;
};
