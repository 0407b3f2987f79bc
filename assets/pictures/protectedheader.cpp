// Deciphering the protected picture header of container members.
#include "assets/pictures/protectedheader.h"

#include "base/digest.h"
#include "files/filestream.h"

namespace {

// The key is the member's file name without directory and extension, as the writer takes it.
TString KeyName(const TString& path) {
  size_t slash = path.find_last_of(L"/\\");
  TString name = slash == TString::npos ? path : TString(path.substr(slash + 1));
  size_t dot = name.rfind(L'.');
  return dot == TString::npos ? name : TString(name.substr(0, dot));
}

}  // namespace

bool HasProtectedHeader(const TFile& file) { return file.HasEncipheredPngHeader(); }

void DecipherProtectedHeader(const TFile& file, uint8_t* bytes, int64_t start, int64_t count) {
  if (!HasProtectedHeader(file) || start > kProtectedHeaderStart ||
      start + count < kProtectedHeaderEnd)
    return;
  XorWithKeyDigest(bytes + (kProtectedHeaderStart - start), 8, KeyName(file.GetPath()), nullptr);
}
