// Building, destroying, resetting and parsing field values, and their memory use.
#include "data/fieldvalue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/log.h"
#include "data/decimal.h"
#include "data/fieldtypedispatch.h"
#include "data/linkdatabase.h"
#include "data/textpool.h"

namespace {

// The key of a link that points to no object.
constexpr TObjectKey kEmptyKey;

// Tells the database that owner no longer refers to the link's target through this field. Empty
// links and parent links are passed over. The database must not be null, which DestroyFieldValue
// checks first.
void DropBackLink(const TLink& link, const TObjectKey& owner, TLinkDatabase* database) {
  if (link.GetKey() != kEmptyKey && !link.IsParentLink())
    database->RemoveBackLink(owner, link.GetKey(), link.GetFieldId());
}

// A null pool is allowed; the string then takes the text by itself.
void AssignText(TCharString& out, const char* first, const char* last, TTextPool* texts) {
  if (texts)
    texts->Assign(out, first, last);
  else
    out.Assign(first, last);
}

int64_t PathsSize(const TSprite& sprite) {
  return sprite.GetPath().Size() + sprite.GetName().Size();
}

}  // namespace

// Expects raw storage of the type's size and alignment. It runs no destructor, so calling it on a
// live value would lose whatever that value owns; use ResetFieldValue there.
void InitFieldValue(int32_t type, void* storage) {
  DispatchFieldType(type, [storage](auto tag) {
    using T = typename decltype(tag)::type;
    if constexpr (tag.code == ftInt)
      new (storage) int32_t(-1);
    else if constexpr (tag.code == ftFloat)
      new (storage) float(-1.0f);
    else
      new (storage) T();
  });
}

// Leaves raw bytes behind, so InitFieldValue must run before the storage is used again. A null
// database skips the back links.
void DestroyFieldValue(int32_t type, void* storage, const TObjectKey& owner, TLinkDatabase* database) {
  if (!storage) return;
  DispatchFieldType(type, [&](auto tag) {
    using T = typename decltype(tag)::type;
    T& value = *static_cast<T*>(storage);
    // Must come before the destructor, since the links are still read here. A list makes one call
    // per entry, so a target listed twice is passed twice.
    if (database) {
      if constexpr (tag.code == ftLink) DropBackLink(value, owner, database);
      if constexpr (tag.code == ftLinkList)
        for (const TLink& link : value) DropBackLink(link, owner, database);
    }
    value.~T();
  });
}

// Assigns to a live value, unlike InitFieldValue. It takes no database and leaves back links
// untouched.
void ResetFieldValue(int32_t type, void* storage) {
  DispatchFieldType(type, [storage](auto tag) {
    using T = typename decltype(tag)::type;
    T& value = ValueAs<tag.code>(storage);
    if constexpr (tag.code == ftBool)
      value = false;
    else if constexpr (tag.code == ftInt)
      value = -1;
    else if constexpr (tag.code == ftFloat)
      value = -1.0f;
    else if constexpr (tag.code == ftPoint)
      value = TPoint(-1, -1);
    else if constexpr (tag.code == ftRect)
      value = TRect(-1, -1, -1, -1);
    else if constexpr (tag.code == ftSprite)
      value.Reset();
    else if constexpr (TIsVector<T>::value)
      value.clear();
    else
      value.Clear();  // strings, links and bit vectors
  });
}

// Reads the half-open range from first to last, which needs no terminator, into a live value. Only
// the five types below can be parsed; others return false with storage unchanged.
bool ParseFieldValue(const char* first, const char* last, int32_t type, void* storage, TTextPool* texts) {
  switch (type) {
    case ftBool:
      // Only a single T or t gives true. Any other text, such as "true" or "1", gives false but
      // still counts as parsed.
      ValueAsBool(storage) = last - first == 1 && (*first == 'T' || *first == 't');
      return true;
    case ftInt: {
      int32_t value;
      // Parses into a local first, so a failure keeps the old value.
      if (!ParseDecimalInt(first, last, &value)) {
        if (gLogLevel >= 1)
          LogMessage(1, L"Invalid integer value '%s'", FromUTF8(std::string(first, last)).c_str());
        return false;
      }
      ValueAsInt(storage) = value;
      return true;
    }
    case ftFloat: {
      // strtof needs a terminated copy; a short one stays off the heap.
      char buffer[64];
      const size_t length = static_cast<size_t>(last - first);
      // The strict comparison leaves room for the terminator: 63 characters fit, 64 take the
      // string below.
      if (length < sizeof buffer) {
        std::memcpy(buffer, first, length);
        buffer[length] = 0;
        ValueAsFloat(storage) = std::strtof(buffer, nullptr);
      } else {
        ValueAsFloat(storage) = std::strtof(std::string(first, last).c_str(), nullptr);
      }
      return true;
    }
    case ftString:
      AssignText(ValueAsString(storage), first, last, texts);
      return true;
    case ftPath: {
      // Paths are stored with forward slashes, so a\b becomes a/b. Text without a backslash skips
      // the temporary copy.
      if (!std::memchr(first, '\\', static_cast<size_t>(last - first))) {
        AssignText(ValueAsPath(storage), first, last, texts);
        return true;
      }
      std::string text(first, last);
      std::replace(text.begin(), text.end(), '\\', '/');
      AssignText(ValueAsPath(storage), text.data(), text.data() + text.size(), texts);
      return true;
    }
    default:
      return false;
  }
}

// Counts what a value holds beyond its own fixed size, by element count and not by reserved
// capacity. Plain values such as integers, points and single links therefore give 0. Two strings
// of sizes 5 and 7 in a list give 2 * 16 + 12 = 44.
int64_t FieldValueMemorySize(int32_t type, const void* storage) {
  if (!storage) return 0;
  int64_t bytes = 0;
  DispatchFieldType(type, [&](auto tag) {
    using T = typename decltype(tag)::type;
    const T& value = *static_cast<const T*>(storage);
    // Covers both ftString and ftPath, which share this representation.
    if constexpr (std::is_same_v<T, TCharString>) {
      bytes = value.Size();
    } else if constexpr (tag.code == ftSprite) {
      bytes = PathsSize(value);
    } else if constexpr (tag.code == ftSpriteList) {
      for (const TSprite& sprite : value) bytes += sizeof(TSprite) + PathsSize(sprite);
    } else if constexpr (tag.code == ftStringList || tag.code == ftPathList) {
      for (const TCharString& text : value) bytes += sizeof(TCharString) + text.Size();
    } else if constexpr (tag.code == ftRecordList) {
      for (const TTextRecord& record : value)
        bytes += sizeof(TTextRecord) + record.text.Size() + record.speechPath.Size();
    } else if constexpr (tag.code == ftBoolList) {
      bytes = value.Count();  // one byte per bit, as the memory statistics count it
    } else if constexpr (TIsVector<T>::value) {
      // Lists whose elements own text must be handled in the branches above, or their text would
      // go uncounted. Three points give 3 * 8 = 24.
      bytes = static_cast<int64_t>(value.size() * sizeof(typename T::value_type));
    }
  });
  return bytes;
}
