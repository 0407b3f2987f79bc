// Bounded little-endian streams, the structure tree, value encodings and the file image of
// the binary project file.
#include "files/qbinformat.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/log.h"
#include "base/membuffer.h"
#include "data/fieldtypedispatch.h"
#include "data/textpool.h"
#include "files/filestream.h"
#include "files/qbininflate.h"

namespace {

// deflate cannot shrink data by more than about 1032 to 1, so a raw size beyond that is a lie
// of the header; allocating it would let a few bytes claim gigabytes.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Smallest encoded size of one list element, so that a count is checked before anything grows.
template <class T> constexpr uint64_t MinSize() {
  // These sizes must not exceed what Put writes for an element, or Count would refuse valid lists.
  // A text counts as its 4-byte length alone, so a text record with two empty texts and a language
  // takes 4 + 4 + 4 = 12 bytes; a link is two ints and two flag bytes, 10.
  if constexpr (std::is_same_v<T, TRect>) return 16;
  else if constexpr (std::is_same_v<T, TPoint>) return 8;
  else if constexpr (std::is_same_v<T, TSprite>) return 24;
  else if constexpr (std::is_same_v<T, TLink>) return 10;
  else if constexpr (std::is_same_v<T, TTextRecord>) return 12;
  else return 4;  // int, float, text
}

// Each Put has a Get below that reads the same parts in the same order. Values carry no tag or
// length of their own, so a change to one side alone shifts everything that follows it in the
// block.
void Put(TQbinOutput& out, int32_t v) { out.Int32(v); }
void Put(TQbinOutput& out, float v) { out.Float(v); }
void Put(TQbinOutput& out, const TCharString& v) { out.Text(v); }
void Put(TQbinOutput& out, const TPoint& v) {
  out.Int32(v.x);
  out.Int32(v.y);
}
void Put(TQbinOutput& out, const TRect& v) {
  out.Int32(v.x);
  out.Int32(v.y);
  out.Int32(v.width);
  out.Int32(v.height);
}
// The pause is written as a full 32-bit int, although Get narrows it to 16 bits on the way back.
void Put(TQbinOutput& out, const TSprite& v) {
  out.Text(v.GetPath());
  out.Int32(v.GetPause());
  out.Text(v.GetName());
  out.Int32(v.GetPosition().x);
  out.Int32(v.GetPosition().y);
  out.Int32(v.GetTransparency());
  out.Int32(v.GetTransparentColor());
}
// The id of the field holding the link is not written; Get takes it from its caller. The any flag
// comes before the parent flag here, while Init on the reading side takes them the other way
// round.
void Put(TQbinOutput& out, const TLink& v) {
  out.Int32(v.GetKey().objectId);
  out.Int32(v.GetKey().tableId);
  out.Byte(v.IsAny() ? 1 : 0);
  out.Byte(v.IsParentLink() ? 1 : 0);
}
void Put(TQbinOutput& out, const TTextRecord& v) {
  out.Text(v.text);
  out.Text(v.speechPath);
  out.Int32(v.language);
}
// The Put for an element type must be declared above this template, since the call inside finds
// only those overloads.
template <class T> void Put(TQbinOutput& out, const std::vector<T>& list) {
  out.Int32(static_cast<int32_t>(list.size()));
  for (const T& element : list) Put(out, element);
}
// One byte per flag, not packed: 10 flags take 4 + 10 = 14 bytes.
void Put(TQbinOutput& out, const TBitVector& bits) {
  out.Int32(static_cast<int32_t>(bits.Count()));
  for (int64_t i = 0; i < bits.Count(); ++i) out.Byte(bits.Get(i) ? 1 : 0);
}
void Put(TQbinOutput& out, bool v) { out.Byte(v ? 1 : 0); }

// The last parameter is the field id. Only links use it, but all overloads share the signature so
// that the list template can call any of them alike.
bool Get(TQbinInput& in, bool& v, int32_t) { return in.Bool(v); }
bool Get(TQbinInput& in, int32_t& v, int32_t) { return in.Int32(v); }
bool Get(TQbinInput& in, float& v, int32_t) { return in.Float(v); }
bool Get(TQbinInput& in, TCharString& v, int32_t) { return in.Text(v); }
// One Take covers both ints, so the bounds are checked once and a failed read leaves v as it was.
bool Get(TQbinInput& in, TPoint& v, int32_t) {
  const unsigned char* b = in.Take(8);
  if (b) v = TPoint(TQbinInput::LoadInt32(b), TQbinInput::LoadInt32(b + 4));
  return b;
}
bool Get(TQbinInput& in, TRect& v, int32_t) {
  const unsigned char* b = in.Take(16);
  if (!b) return false;
  v.x = TQbinInput::LoadInt32(b);
  v.y = TQbinInput::LoadInt32(b + 4);
  v.width = TQbinInput::LoadInt32(b + 8);
  v.height = TQbinInput::LoadInt32(b + 12);
  return true;
}
// The numbers go into locals and are set only after the whole sprite was read. The path and name
// are read straight into v, so a failure may leave them already changed.
bool Get(TQbinInput& in, TSprite& v, int32_t) {
  int32_t pause = 0, x = 0, y = 0, transparency = 0, colour = 0;
  if (!in.Text(v.GetPath()) || !in.Int32(pause) || !in.Text(v.GetName()) || !in.Int32(x) ||
      !in.Int32(y) || !in.Int32(transparency) || !in.Int32(colour))
    return false;
  v.SetPosition(TPoint(x, y));
  v.SetPause(static_cast<int16_t>(pause));
  v.SetTransparency(transparency);
  v.SetTransparentColor(colour);
  return true;
}
bool Get(TQbinInput& in, TLink& v, int32_t fieldId) {
  const unsigned char* b = in.Take(10);
  bool any = false, parent = false;
  if (!b || !in.LoadBool(b + 8, any) || !in.LoadBool(b + 9, parent)) return false;
  v.Init(TQbinInput::LoadInt32(b), TQbinInput::LoadInt32(b + 4), fieldId, parent, any);
  return true;
}
bool Get(TQbinInput& in, TTextRecord& v, int32_t) {
  return in.Text(v.text) && in.Text(v.speechPath) && in.Int32(v.language);
}
// Replaces the list's content. On failure the elements read so far stay in it, the last one
// perhaps half filled, so the list is usable only after true.
template <class T> bool Get(TQbinInput& in, std::vector<T>& list, int32_t fieldId) {
  int32_t count = 0;
  if (!in.Count(count, MinSize<T>())) return false;
  list.clear();
  // Grown as elements really come: a count within a raw size that the data block only
  // claims must not allocate before a byte of it is read.
  list.reserve(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(count), in.Buffered() / MinSize<T>())));
  // For points, a count of 1000 with 80 bytes buffered reserves 80 / 8 = 10 places; the vector
  // grows past that only while elements really arrive.
  for (int32_t i = 0; i < count; ++i)
    if (!Get(in, list.emplace_back(), fieldId)) return false;
  return true;
}
bool Get(TQbinInput& in, TBitVector& bits, int32_t) {
  int32_t count = 0;
  if (!in.Count(count, 1)) return false;
  bits.Clear();
  for (int32_t i = 0; i < count; ++i) {
    bool bit = false;
    if (!in.Bool(bit)) return false;
    bits.PushBack(bit);
  }
  return true;
}

}  // namespace

void TQbinOutput::Byte(uint8_t value) { buffer_.AppendByte(value); }

// The shifts fix the byte order whatever the machine's own: 0x1234 is stored as 34 12.
void TQbinOutput::U16(uint16_t value) {
  const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
  buffer_.AppendData(bytes, 2);
}

void TQbinOutput::U32(uint32_t value) {
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  buffer_.AppendData(bytes, 4);
}

// Copies the bit pattern rather than converting the number, so the exact float comes back when
// read.
void TQbinOutput::Float(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  U32(bits);
}

// An unset text is a bare length of 0, which the reader turns back into a cleared text.
void TQbinOutput::Text(const TCharString& text) {
  if (!text.IsSet()) {
    Int32(0);
    return;
  }
  Int32(static_cast<int32_t>(text.Size()));
  buffer_.AppendData(text.CStr(), static_cast<size_t>(text.Size()));
}

// Ends the input for good. Only the first failure is logged, and with the offset it happened at,
// so the message must come before offset_ moves. Afterwards the position stands at the end of the
// data, leaving nothing for later reads. Always returns false, so callers can return its result
// directly.
bool TQbinInput::Fail(const wchar_t* what) {
  if (!failed_ && gLogLevel >= kLogError)
    LogMessage(kLogError, L"Binary project file is corrupt: %s at offset %lld", what,
               static_cast<long long>(Offset()));
  failed_ = true;
  offset_ = size_;
  total_ = consumed_ + size_;
  return false;
}

// Brings in a new window of inflated data when the present one is too short for n bytes. Without
// an inflater the window is all there is, so running out is a failure.
bool TQbinInput::Refill(uint64_t n) {
  if (failed_ || n > Remaining() || !inflater_) return Fail(L"data ends early");
  // Counts what was read of the old window before the inflater replaces it; the new one begins at
  // the first unread byte. With 90 of 100 bytes read and 20 wanted, consumed_ grows by 90 and
  // reading goes on at offset 0.
  consumed_ += offset_;
  if (!inflater_->Refill(data_, size_, offset_, n)) {  // logged
    // The old window can no longer be relied on, so it is emptied before Fail works out the end
    // position from size_.
    data_ = nullptr;
    size_ = offset_ = 0;
    return Fail(L"the data block does not inflate");
  }
  offset_ = 0;
  return true;
}

bool TQbinInput::Text(TCharString& out) {
  int32_t n = 0;
  if (!Int32(n)) return false;
  // Checked against all that remains, not just the buffered part, because Take may still refill.
  // The sign test comes first, as a negative length would turn into a huge unsigned one.
  if (n < 0 || static_cast<uint64_t>(n) > Remaining()) return Fail(L"a text length lies outside the data");
  if (n == 0) {
    out.Clear();
    return true;
  }
  const char* first = reinterpret_cast<const char*>(Take(static_cast<uint64_t>(n)));
  if (!first) return false;
  // A lone terminator is the empty text, as the writer would have put it.
  if (n == 1 && first[0] == '\0')
    out.Clear();
  else if (texts_)
    texts_->Assign(out, first, first + n);
  else
    out.Assign(first, first + n);
  return true;
}

// Refuses a count whose elements could not fit even at their smallest. The product is taken in 64
// bits: 1073741824 rectangles of 16 bytes would wrap to 0 in 32 bits and pass.
bool TQbinInput::Count(int32_t& out, uint64_t minElementSize) {
  if (!Int32(out)) return false;
  if (out < 0 || static_cast<uint64_t>(out) * minElementSize > Remaining())
    return Fail(L"a list count lies outside the data");
  return true;
}

// Writes a node before its children, each with its child count, so the reader can rebuild the tree
// without end marks.
void WriteStructureNode(TQbinOutput& out, const TQbinNode& node) {
  out.U16(node.id);
  out.U16(static_cast<uint16_t>(node.children.size()));
  for (const TQbinNode& child : node.children) WriteStructureNode(out, child);
}

// The limits are checked before the children are allocated, and the depth limit also bounds the
// recursion. A node at the greatest depth is still accepted as long as it has no children.
bool ReadStructureNode(TQbinInput& in, TQbinNode& node, int32_t depth) {
  uint16_t count = 0;
  if (!in.U16(node.id) || !in.U16(count)) return false;
  if (node.id > kQbinMaxNodeId) return in.Fail(L"a structure node id is out of range");
  if (count >= kQbinMaxChildren) return in.Fail(L"a structure node has too many children");
  if (count > 0 && depth >= kQbinMaxTreeDepth) return in.Fail(L"the structure tree is too deep");
  node.children.assign(count, TQbinNode());
  for (TQbinNode& child : node.children)
    if (!ReadStructureNode(in, child, depth + 1)) return false;
  return true;
}

// The type alone decides how the storage is read, so value must point to an object of exactly the
// C++ type that belongs to it.
void WriteFieldValueBinary(TQbinOutput& out, const void* value, int32_t type) {
  DispatchFieldType(type, [&](auto tag) {
    using T = typename decltype(tag)::type;
    Put(out, *static_cast<const T*>(value));
  });
}

// Builds a real value in raw local storage so that the bytes match what InitFieldValue gives for
// the type. Init, Put and Destroy must stay in this order: the storage holds no object before the
// first, and the last releases what texts or lists have allocated.
void WriteFieldDefaultBinary(TQbinOutput& out, int32_t type) {
  DispatchFieldType(type, [&](auto tag) {
    using T = typename decltype(tag)::type;
    alignas(T) unsigned char storage[sizeof(T)];
    InitFieldValue(type, storage);
    Put(out, *reinterpret_cast<T*>(storage));
    DestroyFieldValue(type, storage, TObjectKey(), nullptr);
  });
}

// The value is good only after true. Asking Failed as well makes the call fail on an input that
// had broken down earlier.
bool ReadFieldValueBinary(TQbinInput& in, void* value, int32_t type, int32_t fieldId) {
  bool ok = true;
  DispatchFieldType(type, [&](auto tag) {
    using T = typename decltype(tag)::type;
    ok = Get(in, *static_cast<T*>(value), fieldId);
  });
  return ok && !in.Failed();
}

// Values have no stored length to jump over, so skipping means decoding into a scratch value and
// dropping it. Links get -1 as their field id, since nothing keeps them.
bool SkipFieldValueBinary(TQbinInput& in, int32_t type) {
  bool ok = true;
  DispatchFieldType(type, [&](auto tag) {
    typename decltype(tag)::type scratch{};
    ok = Get(in, scratch, -1);
  });
  return ok && !in.Failed();
}

// Appends to image the 4 magic bytes, then object count, raw size and stored size, then the data.
// The block is compressed in place and so is no longer raw for the caller; its raw size has to be
// taken first.
void BuildQbinImage(TMemoryBuffer& block, uint32_t objectCount, TMemoryBuffer& image) {
  const uint64_t rawSize = block.GetDataLen();
  block.Compress();  // on failure the block stays raw and both sizes match
  TMemoryBuffer header;
  TQbinOutput out(header);
  image.AppendData(kQbinMagic, 4);
  out.U32(objectCount);
  out.U32(static_cast<uint32_t>(rawSize));
  out.U32(static_cast<uint32_t>(block.GetDataLen()));
  image.AppendData(header.GetData(), header.GetDataLen());
  image.AppendData(block.GetData(), block.GetDataLen());
}

// Leaves the stream at the first byte of the data block, ready for ReadQbinBody. Both sizes are
// meaningful only after true.
bool ReadQbinHeader(TFile& stream, uint32_t& rawSize, uint32_t& storedSize) {
  unsigned char head[kQbinHeaderSize];
  const int64_t start = stream.Tell();
  if (stream.Read(head, kQbinHeaderSize) != static_cast<long>(kQbinHeaderSize) ||
      std::memcmp(head, kQbinMagic, 4) != 0) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Binary project file has no valid header");
    return false;
  }
  TQbinInput in(head + 4, kQbinHeaderSize - 4);
  uint32_t objectCount = 0;
  // The object count is read only to get past it to the two sizes.
  in.U32(objectCount);
  in.U32(rawSize);
  in.U32(storedSize);
  const int64_t size = stream.GetSize();
  // Measured from where the header began, so data in front of it does not count. With 1000 bytes
  // from there on and a 16-byte header, up to 984 stored bytes are accepted. A negative stream
  // size skips the test, and a cut file then shows up in ReadQbinBody.
  if (size >= 0 && static_cast<uint64_t>(storedSize) > static_cast<uint64_t>(size - start) - kQbinHeaderSize) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"Binary project file is cut: %u stored bytes announced, %lld there", storedSize,
                 static_cast<long long>(size - start - static_cast<int64_t>(kQbinHeaderSize)));
    return false;
  }
  return true;
}

// 10 stored bytes may claim up to 10 * 1032 + 64 = 10384 raw ones; the 64 gives very small blocks
// some slack. The product needs 64 bits, as 5 million stored bytes already go beyond 32.
bool QbinRawSizePlausible(uint32_t rawSize, uint32_t storedSize) {
  if (static_cast<uint64_t>(rawSize) <= static_cast<uint64_t>(storedSize) * kMaxDeflateRatio + 64) return true;
  if (gLogLevel >= kLogError)
    LogMessage(kLogError, L"Binary project file is corrupt: raw size %u cannot come from %u stored bytes", rawSize,
               storedSize);
  return false;
}

bool ReadQbinBody(TFile& stream, TMemoryBuffer& block, uint32_t storedSize) {
  block.Clear();
  // A stored size of 0 must not mean "to the end" to ReadInto.
  if (storedSize > 0 && stream.ReadInto(block, storedSize) != static_cast<int64_t>(storedSize)) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Binary project file is cut: data block incomplete");
    return false;
  }
  return true;
}

// Gives the block as stored, perhaps still compressed, for a caller that inflates it itself. Equal
// sizes mean raw data, so the ratio needs no test then.
bool ReadQbinStored(TFile& stream, TMemoryBuffer& block, uint32_t& rawSize) {
  uint32_t storedSize = 0;
  if (!ReadQbinHeader(stream, rawSize, storedSize) || !ReadQbinBody(stream, block, storedSize)) return false;
  return storedSize == rawSize || QbinRawSizePlausible(rawSize, storedSize);
}

// Gives the whole block uncompressed. It may be used only after true, since a failure can leave it
// compressed or at the wrong length.
bool ReadQbinBlock(TFile& stream, TMemoryBuffer& block) {
  uint32_t rawSize = 0;
  if (!ReadQbinStored(stream, block, rawSize)) return false;
  if (block.GetDataLen() == rawSize) return true;
  if (!block.DecompressInPlace(rawSize)) return false;
  // Inflating without an error is not enough: the length must also match the header's.
  if (block.GetDataLen() != rawSize) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"Binary project file is corrupt: data block uncompressed to %llu bytes, not %u",
                 static_cast<unsigned long long>(block.GetDataLen()), rawSize);
    return false;
  }
  return true;
}
