// The game's open containers and the one way every game file is opened.
#include "files/gamefiles.h"

#include <algorithm>
#include <memory>

#include "base/file.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/log.h"
#include "base/membuffer.h"
#include "files/composedfile.h"
#include "files/filestream.h"

namespace {

using TContainerArray = std::vector<std::unique_ptr<TComposedFile>>;

// Changed only by game loading and the game control's end, on the main thread. Passes what
// its containers report on to the watcher of the moment.
struct TOpenContainers final : TContainerWatcher {
  // Containers are opened with this object as their watcher, not with the current one. A watcher
  // set later therefore hears from containers that are already open, and with none set the report
  // is dropped.
  void Missing(TComposedFile& container, const TString& reason) override {
    if (watcher) watcher->Missing(container, reason);
  }
  void Found() override {
    if (watcher) watcher->Found();
  }

  // Borrowed and never deleted here: whoever sets it must set null before it goes away.
  TContainerWatcher* watcher = nullptr;
  TComposedFile main;
  TComposedFile gameFiles;
  TComposedFile savegame;
  // Held by pointer, so a container keeps its address while its array grows. Clearing the array
  // ends every pointer that FindComposedFile gave out for it.
  TContainerArray scenes;
  TContainerArray characters;
  TContainerArray interfaces;
  TContainerArray list;
  // Movie parts aren't opened as containers; their file names are derived from this path.
  TString moviePath;
  // Set by OpenPackedGame alone; the functions that open the further containers do nothing while
  // it is false.
  bool packed = false;
};

TOpenContainers& Containers() {
  static TOpenContainers containers;
  return containers;
}

// Part -1 stands for the only container of an unsplit group. With several containers it matches
// none, as does a part outside the array.
TComposedFile* FromArray(TContainerArray& array, long part) {
  long count = static_cast<long>(array.size());
  if (part >= 0 && part < count) return array[static_cast<size_t>(part)].get();
  if (part == -1 && count == 1) return array[0].get();
  return nullptr;
}

void OpenGroup(TOpenContainers& c, TContainerArray& array, const TComposedFileGroup& group, const TString& password) {
  array.clear();
  for (long i = 0; i < group.count; ++i) {
    array.push_back(std::make_unique<TComposedFile>());
    // A lone container is opened as part -1, several as 0, 1, 2 and so on. One that fails to open
    // keeps its slot, so that the index still equals the part number.
    array.back()->Open(group.path, password, group.count == 1 ? -1 : i, &c);
  }
}

// The container of a member path, logging when none serves it; null for plain paths too.
TComposedFile* ContainerFor(const TString& path, MemberAddress* address, bool* isMember) {
  *isMember = ParseMemberPath(path, address);
  // Callers need isMember besides the null result: a plain path goes on to the disk, while a
  // member path without a container has failed.
  if (!*isMember) return nullptr;
  TComposedFile* container = FindComposedFile(*address);
  if (!container && gLogLevel >= 0)
    LogMessage(0, L"Could not find container for file '%s'", path.c_str());
  return container;
}

void LogMemberFailure(const TString& path, const TComposedFile& container) {
  if (gLogLevel >= 0)
    LogMessage(0, L"Could not open file '%s' in container '%s'", path.c_str(), container.GetPath().c_str());
}

}  // namespace

// Parts of scenes, characters and interfaces count from 0, those of the list from 1: list part 1
// is list[0]. Movie parts of kind kComposedMovies end in the default case, as no container object
// stands for them. The result remains owned by the shared state.
TComposedFile* FindComposedFile(const MemberAddress& address) {
  TOpenContainers& c = Containers();
  switch (address.kind) {
    case kComposedMain: return &c.main;
    case kComposedSavegame: return &c.savegame;
    case kComposedGameFiles: return &c.gameFiles;
    case kComposedScenes: return FromArray(c.scenes, address.part);
    case kComposedCharacters: return FromArray(c.characters, address.part);
    case kComposedInterfaces: return FromArray(c.interfaces, address.part);
    case kComposedList:
    case kComposedListMovie:
      if (address.part >= 1 && address.part <= static_cast<long>(c.list.size()))
        return c.list[static_cast<size_t>(address.part - 1)].get();
      return nullptr;
    default: return nullptr;
  }
}

const TComposedFileEntry* GetMemberEntry(const TString& path) {
  MemberAddress address;
  // A container-list movie is a whole file and so has no directory entry.
  if (!ParseMemberPath(path, &address) || address.kind == kComposedListMovie) return nullptr;
  TComposedFile* container = FindComposedFile(address);
  return container ? container->GetEntry(address.index) : nullptr;
}

// A member path is never looked for on the disk when its container fails; only a path that doesn't
// parse as a member is opened as a plain file.
bool OpenFileStream(TFile& stream, const TString& path) {
  MemberAddress address;
  bool isMember;
  TComposedFile* container = ContainerFor(path, &address, &isMember);
  if (isMember) {
    if (!container) return false;
    // A container-list movie names a whole file, no member.
    if (address.kind != kComposedListMovie && container->OpenMember(stream, path, address.index))
      return true;
    LogMemberFailure(path, *container);
    return false;
  }
  if (path.IsEmpty()) return false;
  stream.SetPath(path);
  if (stream.OpenRead(path)) return true;
  if (gLogLevel >= 0) LogMessage(0, L"%s could not be opened", path.c_str());
  return false;
}

// The in-memory counterpart of OpenFileStream, with the same choice between member and plain file.
bool OpenFileData(TMemoryFile& file, const TString& path) {
  MemberAddress address;
  bool isMember;
  TComposedFile* container = ContainerFor(path, &address, &isMember);
  if (isMember) {
    if (!container) return false;
    if (address.kind != kComposedListMovie && container->LoadMember(file, path, address.index))
      return true;
    LogMemberFailure(path, *container);
    return false;
  }
  if (path.IsEmpty()) return false;
  wxFile handle;
  if (!handle.Open(path, L"rb")) {
    if (gLogLevel >= 0) LogMessage(0, L"Could not open file '%s'", path.c_str());
    return false;
  }
  int64_t length = handle.Length();
  // A negative length must be caught before the cast, which would turn it into a huge size.
  if (length < 0 || !file.Allocate(static_cast<size_t>(length))) {
    if (gLogLevel >= 0)
      LogMessage(0, L"Memory for memory file '%s' with length %d could not be reserved", path.c_str(),
                 static_cast<int>(length));
    return false;
  }
  return ReadWholeInto(handle, file, length, path);
}

bool ExtractFileFromContainer(const TString& memberPath, const TString& namingPath, TString* outPath) {
  MemberAddress address;
  if (!ParseMemberPath(memberPath, &address)) return false;
  TComposedFile* container = FindComposedFile(address);
  if (!container) return false;
  wxFileName naming(namingPath);
  // The naming path lends only its name and extension to the extracted file; its directory isn't
  // passed on.
  return container->ExtractMember(address.index, outPath, naming.GetName(), naming.GetExt());
}

bool IsPackedGame() { return Containers().packed; }

bool IsPathInContainer(const TString& path) {
  // In a packed game the '#' alone decides, so a true result doesn't prove that the member exists.
  // Otherwise the question is whether the file is on the disk.
  if (IsPackedGame()) return path.find(L'#') != TString::npos;
  return FileExists(path);
}

// Turns a movie's member path into the path of a real file. Other kinds give false and leave
// outPath untouched.
bool MakeMovieMemberName(const TString& path, TString* outPath) {
  MemberAddress address;
  if (!ParseMemberPath(path, &address)) return false;
  TOpenContainers& c = Containers();
  if (address.kind == kComposedMovies && address.part >= 0) {
    wxFileName movie(c.moviePath);
    // Part 7 of a movie path ending in "intro.dat" becomes "intro.qv007".
    movie.SetExt(TString::Format(L"qv%03ld", address.part));
    *outPath = movie.GetFullPath();
    return true;
  }
  if (address.kind == kComposedListMovie && address.part >= 1 &&
      address.part <= static_cast<long>(c.list.size())) {
    *outPath = c.list[static_cast<size_t>(address.part - 1)]->GetPath();
    return true;
  }
  return false;
}

// Calling this twice with the same key restores the file, so calls must come in pairs.
// Container-list movies are refused, although MakeMovieMemberName can name them.
bool TogglePackedMovieHead(const TString& path, TString* outPath, const TString& key) {
  MemberAddress address;
  if (!ParseMemberPath(path, &address) || address.kind != kComposedMovies || address.part < 0)
    return false;
  // The result can be ignored, because the kind and part just tested are those it accepts. outPath
  // is set even if the toggle then fails.
  MakeMovieMemberName(path, outPath);
  return XorFileHead(*outPath, key);
}

bool TogglePackedMovieHead(const TString& path, const TString& key) {
  TString ignored;
  return TogglePackedMovieHead(path, &ignored, key);
}

// Must run before OpenComposedFiles and OpenGameContainers, which rely on the packed flag it sets.
// The flag depends only on the four bytes at the start of the file, while the result tells whether
// the main container opened; one can be true without the other.
bool OpenPackedGame(const TString& gamePath, const TString& password) {
  TOpenContainers& c = Containers();
  TFile head;
  char magic[4] = {};
  c.packed = head.OpenMember(gamePath, TString(), 0, 4) && head.Read(magic, 4) == 4 &&
             std::equal(magic, magic + 4, "QEL3");
  // The probe is done with the file before the main container opens it.
  head.Close();
  return c.main.Open(gamePath, password, -1, &c);
}

// A group with count 0 is emptied, while the game-files container and the movie path keep what
// they had.
void OpenComposedFiles(const TGameComposedFiles& files, const TString& password) {
  TOpenContainers& c = Containers();
  if (!c.packed) return;
  if (files.gameFiles.count > 0) c.gameFiles.Open(files.gameFiles.path, password, -1, &c);
  OpenGroup(c, c.scenes, files.scenes, password);
  OpenGroup(c, c.characters, files.characters, password);
  OpenGroup(c, c.interfaces, files.interfaces, password);
  if (files.movies.count > 0) c.moviePath = files.movies.path;
}

void OpenGameContainers(const TString& password, const std::vector<TString>& list) {
  TOpenContainers& c = Containers();
  if (!c.packed) return;
  // The list is replaced as a whole, and its order matters: the position of a path, counted from
  // 1, is the part that member paths use.
  c.list.clear();
  for (const TString& path : list) {
    c.list.push_back(std::make_unique<TComposedFile>());
    c.list.back()->Open(path, password, -2, &c);
  }
}

// Only the three groups are closed. The main, game-files, savegame and list containers stay, as do
// the movie path and the packed flag.
void CloseComposedFiles() {
  TOpenContainers& c = Containers();
  c.scenes.clear();
  c.characters.clear();
  c.interfaces.clear();
}

TComposedFile& GetMainComposedFile() { return Containers().main; }

// Unlike the other later opens, this works without a packed game too. One object serves all
// savegames, one at a time.
bool OpenSavegameComposedFile(const TString& path, const TString& password) {
  TOpenContainers& c = Containers();
  return c.savegame.Open(path, password, -1, &c);
}

void SetContainerWatcher(TContainerWatcher* watcher) { Containers().watcher = watcher; }

TContainerWatcher* GetContainerWatcher() { return Containers().watcher; }
