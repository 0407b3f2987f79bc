// The file layer's answers to the data side's game-file queries.
#include "files/datafileaccess.h"

#include "base/membuffer.h"
#include "data/gamefileaccess.h"
#include "files/composedfile.h"
#include "files/gamefiles.h"

namespace {

// Forwards the data side's file questions to the container layer. The class keeps no state: its
// calls go to free functions that work on the open containers, and FileLayerGameAccess hands out
// one shared instance.
class TFileLayerAccess final : public TGameFileAccess {
public:
  // Without the leading :: the name would find this member again and recurse.
  bool IsPackedGame() override { return ::IsPackedGame(); }
  bool IsPathInContainer(const TString& path) override { return ::IsPathInContainer(path); }
  int64_t GetContainerEntryFlags(const TString& path) override {
    const TComposedFileEntry* entry = GetMemberEntry(path);
    // The mask keeps real flags within 0 to 255, so -1 can only mean that no entry was found.
    return entry ? static_cast<int64_t>(entry->flags & 0xFF) : -1;
  }
  bool LoadFile(const TString& path, std::string& out) override {
    TMemoryFile file;
    if (!OpenFileData(file, path)) return false;
    // An empty file still counts as loaded and gives an empty string.
    const unsigned char* data = file.GetSize() > 0 ? file.GetData() : nullptr;
    out.assign(data ? reinterpret_cast<const char*>(data) : "", data ? static_cast<size_t>(file.GetSize()) : 0);
    return true;
  }
};

}  // namespace

TGameFileAccess& FileLayerGameAccess() {
  static TFileLayerAccess access;
  return access;
}
