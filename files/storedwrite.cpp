// Writing a member's stored forms: chunked, compressed whole, plain with optional encipherment.
#include <algorithm>
#include <memory>

#include "base/digest.h"
#include "base/membuffer.h"
#include "files/filestream.h"

namespace {

// Appends a member to the file in the form its flags ask for: AppendFile takes it from disk as
// chunks, compressed whole or copied block by block, and AppendBuffer takes it from memory. Where
// a form is both compressed and enciphered, compression comes first, and reading undoes the two in
// reverse. The chunked and compressed forms set storedSize, the plain ones leave it as the caller
// passed it.
void Encipher(TMemoryBuffer& buffer, const TString& key) {
  XorWithKeyDigest(buffer.GetData(), buffer.GetDataLen(), key, nullptr);
}

}  // namespace

bool TFile::AppendChunked(TFile& source, const TString& key, uint64_t flags, int64_t& storedSize) {
  TMemoryBuffer block;
  while (!source.Eof()) {
    int64_t rawLength = source.ReadInto(block, kFileBlockSize);
    if (rawLength <= 0) break;
    if (!block.Compress()) return false;
    if (flags & kMemberEnciphered) Encipher(block, key);
    TMemoryBuffer header;
    header.Reserve(8);
    // The raw length was noted before Compress, since the block's own length is now the stored
    // one. A block that compresses to 1000 bytes adds 1008 to storedSize.
    header.AppendUInt32BE(static_cast<uint32_t>(rawLength)).AppendUInt32BE(static_cast<uint32_t>(block.GetDataLen()));
    if (!WriteAll(header.GetData(), 8) || !WriteAll(block.GetData(), block.GetDataLen())) return false;
    storedSize += 8 + static_cast<int64_t>(block.GetDataLen());
  }
  // An empty source yields just this marker and a storedSize of 8.
  static const unsigned char kEndMarker[8] = {0xFF, 0xEE, 0xFF, 0xEE, 0, 0, 0, 0};
  if (!WriteAll(kEndMarker, 8)) return false;
  storedSize += 8;
  return true;
}

bool TFile::AppendCopy(TFile& source, const TString& key, uint64_t flags) {
  std::unique_ptr<unsigned char[]> block(new unsigned char[kFileBlockSize]);
  int64_t offset = 0;
  for (long got; (got = source.Read(block.get(), kFileBlockSize)) > 0; offset += got) {
    if (flags & kMemberEnciphered) {
      XorWithKeyDigest(block.get(), static_cast<size_t>(got), key, nullptr);
    } else if ((flags & kMemberHeadEnciphered) && offset < kEncipheredHeadSize) {
      // The head's key stream starts with the member, and a block that crosses the head's end
      // keeps its bytes behind it plain.
      int64_t head = std::min<int64_t>(got, kEncipheredHeadSize - offset);
      XorWithKeyDigest(block.get(), static_cast<size_t>(head), key, nullptr);
    }
    if (!WriteAll(block.get(), got)) return false;
  }
  // The loop ends on a failed read as well as at the end of the source; Eof tells the two apart.
  return source.Eof();
}

bool TFile::AppendFile(const TString& sourcePath, const TString& key, uint64_t flags,
                       int64_t& storedSize) {
  TFile source;
  if (flags & kMemberChunked) {
    storedSize = 0;
    if (!source.OpenRead(sourcePath)) return false;
    return AppendChunked(source, key, flags, storedSize);
  }
  if (flags & kMemberCompressed) {
    if (!source.OpenRead(sourcePath)) return false;
    TMemoryBuffer whole;
    int64_t length = source.ReadInto(whole, 0);
    source.Close();
    if (length != source.GetSize() || !whole.Compress()) return false;
    // Enciphering is an XOR and keeps the length, so the size can be taken before it.
    storedSize = static_cast<int64_t>(whole.GetDataLen());
    if (flags & kMemberEnciphered) Encipher(whole, key);
    return WriteAll(whole.GetData(), whole.GetDataLen());
  }
  bool ok = source.OpenRead(sourcePath) && AppendCopy(source, key, flags);
  source.Close();
  if (flags & kMemberWithTable) {
    // The zero byte separates the member from its table and is written even when there is no
    // ".tsv" file. The table itself is copied plain, whatever the flags say.
    static const unsigned char kZero = 0;
    ok = WriteAll(&kZero, 1) && ok;
    TFile table;
    if (table.OpenRead(sourcePath + L".tsv")) ok = AppendCopy(table, TString(), 0) && ok;
  }
  return ok;
}

bool TFile::AppendBuffer(TMemoryBuffer& buffer, const TString& key, uint64_t flags,
                         int64_t& storedSize) {
  // Works in the caller's buffer, which afterwards holds the stored form and not the original
  // data.
  if (flags & kMemberCompressed) {
    if (!buffer.Compress()) return false;
    storedSize = static_cast<int64_t>(buffer.GetDataLen());
  }
  if (flags & kMemberEnciphered) Encipher(buffer, key);
  return WriteAll(buffer.GetData(), buffer.GetDataLen());
}
