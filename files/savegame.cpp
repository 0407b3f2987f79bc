// Savegame and bookmark files: names, listing, captions, writing and reading back.
#include "files/savegame.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <signal.h>
#include <sys/stat.h>

#include "base/directory.h"
#include "base/fileops.h"
#include "base/log.h"
#include "base/path.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/text_language.h"
#include "files/composedfile.h"
#include "files/containerpasswords.h"
#include "files/gamefiles.h"
#include "platform/store/game_client_sdk.h"

namespace {

// Keeps game states in numbered slot files below one directory, which is shared by the functions
// here and is empty until InitSavegameDirectory sets it. Writing wraps a prepared image as the
// member of a container; reading opens the container and loads that member into a database, from
// which ReadInfo copies the few values a list needs. Listing and writing also sweep out
// temporaries of dead writers.
constexpr int kSavegameContainerKind = 4;

TString& SavegameDirectory() {
  static TString directory;
  return directory;
}

// The member every savegame has; the name before ".xml" is not looked at.
TString MemberPath(const TString& file, int32_t number) {
  // For "saves/savegame03.dat" and 3 this gives "saves/qtp_savedata3.xml" with the suffix: the
  // member path has the container's directory, not its file name.
  return wxFileName(file).GetPath() + L"/qtp_savedata" + TString::Format(L"%d", number) + L".xml#g#-01#00000#";
}

/// "savegameNN.dat" with its number: a writer's leftover temporary beside it is no savegame.
bool IsSavegameFileName(const TString& name, int32_t& number) {
  // Skips the eight letters of "savegame", which the caller's search pattern has already matched.
  // "savegame07.dat" gives the digits "07", the rest ".dat" and the number 7; with a writer's
  // suffix the rest is longer and the name is refused.
  const TString digits = name.Mid(8).BeforeFirst(L'.');
  if (digits.empty() || name.Mid(8 + static_cast<int>(digits.size())) != L".dat") return false;
  number = static_cast<int32_t>(std::wcstol(digits.c_str(), nullptr, 10));
  return true;
}

/// "savegameNN.dat.<pid>-<tid>.tmp" or a bookmark's, as a writer names its temporary, with the
/// writer's process.
bool IsWriterTemporary(const TString& name, long& pid) {
  if (!name.StartsWith(L"savegame") && !name.StartsWith(L"bookmark")) return false;
  const std::string text = ToUTF8(name);
  const size_t writer = text.find(".dat.");
  long thread = 0;
  // sscanf returns 2 even when ".tmp" does not match, so the end set by %n has to prove the whole
  // name: in "savegame03.dat.812-815.tmp" the tail starts at 15, end is 11 and the size is 26.
  // Without a match end stays 0 and the size differs.
  int end = 0;
  return writer != std::string::npos &&
         std::sscanf(text.c_str() + writer + 5, "%ld-%ld.tmp%n", &pid, &thread, &end) == 2 &&
         text.size() == writer + 5 + static_cast<size_t>(end) && pid > 0;
}

// Signal 0 delivers nothing and just tests for the process; EPERM means that it exists but belongs
// to another user.
bool ProcessLives(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// No write takes this long: a temporary as old as that, of a process number that is free, is no
// living writer's, also not one in another process namespace, whose numbers mean nothing here.
constexpr std::time_t kStaleAfterSeconds = 60;

/// A kill in mid-save leaves its temporary, which no later writer reuses: each has a name of
/// its own.
void RemoveStaleTemporaries() {
  TDirectory directory;
  if (!DirExists(GetSavegameDirectory()) || !directory.Open(GetSavegameDirectory())) return;
  const std::time_t now = std::time(nullptr);
  TString name;
  long pid = 0;
  for (bool found = directory.GetFirst(name, L"", TDirectory::kFiles); found; found = directory.GetNext(name)) {
    // This process's own temporaries stay, as its number is alive.
    if (!IsWriterTemporary(name, pid) || ProcessLives(pid)) continue;
    const TString path = GetSavegameDirectory() + L"/" + name;
    struct stat status {};
    // When stat fails, for instance because the file has just been renamed into place, there is
    // nothing to remove.
    if (stat(ToUTF8(path).c_str(), &status) == 0 && now - status.st_mtime >= kStaleAfterSeconds) RemoveFile(path);
  }
}

bool OpenSavegame(const TString& file) {
  return FileExists(file) && OpenSavegameComposedFile(file, ContainerPasswords().savegame);
}

}  // namespace

void InitSavegameDirectory(const TString& directory) {
  // Paths are built by adding "/" and a name, so "saves//" becomes "saves"; a lone "/" is kept.
  TString& dir = SavegameDirectory();
  dir = directory;
  while (dir.size() > 1 && dir.back() == L'/') dir.pop_back();
}

const TString& GetSavegameDirectory() { return SavegameDirectory(); }

bool ListSavegameNumbers(std::vector<int32_t>& numbers) {
  numbers.clear();
  RemoveStaleTemporaries();
  TDirectory directory;
  if (!DirExists(GetSavegameDirectory()) || !directory.Open(GetSavegameDirectory())) return false;
  TString name;
  int32_t number = 0;
  for (bool found = directory.GetFirst(name, L"savegame*.*", TDirectory::kFiles); found;
       found = directory.GetNext(name))
    if (IsSavegameFileName(name, number)) numbers.push_back(number);
  std::sort(numbers.begin(), numbers.end());
  return !numbers.empty();
}

bool HasSavegames() {
  std::vector<int32_t> numbers;
  return ListSavegameNumbers(numbers);
}

TString MakeSavegameCaption(const TQelObjRef& scene, const std::tm* local) {
  TString caption = GetTextForCurrentLanguage(scene.GetLink(fSceneName));
  if (!local) return caption;
  // The tm fields count months from 0 and years from 1900: month 6, year 121 and minute 5 come out
  // as 7, 2021 and "05". The hour is not padded.
  return caption + TString::Format(L" %d.%d.%d, %d:%s%dh", local->tm_mday, local->tm_mon + 1, local->tm_year + 1900,
                                   local->tm_hour, local->tm_min <= 9 ? L"0" : L"", local->tm_min);
}

TString MakeSavegameCaption(const TQelObjRef& scene) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  return MakeSavegameCaption(scene, localtime_r(&now, &local) ? &local : nullptr);
}

bool ReadSavegameState(TQuenvalineGame& database, const TString& file, int32_t number) {
  return OpenSavegame(file) && database.Load(MemberPath(file, number), ContainerPasswords().savegame);
}

std::string FormatSavedNumber(double value) {
  char text[32];
  // Six digits are what "%g" gives, and 17 are enough for any double to read back. 1234567 fails
  // as "1.23457e+06" and stops at precision 7; 0.1 stops at once. A NaN equals nothing, so it runs
  // through all precisions and keeps the last text.
  for (int precision = 6; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

TQelObjRef FindSavedObject(TQuenvaline& game, const TString& text) {
  int tableId = -1, objectId = -1;
  TQelObjRef object;
  // The text has the table id first, while TObjectKey takes the object id first.
  if (std::swscanf(text.c_str(), L"(%d,%d)", &tableId, &objectId) == 2 && tableId >= 0)
    game.GetObject(TObjectKey(objectId, tableId), object, false);
  return object;
}

TString TMSavegame::GetFileName() const {
  return GetSavegameDirectory() + (bookmark_ ? L"/bookmark" : L"/savegame") + (number_ <= 9 ? L"0" : L"") +
         TString::Format(L"%d", number_) + L".dat";
}

bool TMSavegame::Exists() const { return FileExists(GetFileName()); }

bool TMSavegame::WriteFile(TMemoryBuffer& image) {
  TComposedFile container;
  container.ResetForWriting(-1, kSavegameContainerKind, true);
  TString memberPath;
  // The container keeps a pointer to the image, which must stay alive until Write is done.
  container.AddData(&image, L"qtp_savedata.xml", &memberPath, 0);
  if (!DirExists(GetSavegameDirectory())) MakeDirectories(GetSavegameDirectory());
  const bool written = container.Write(GetFileName(), ContainerPasswords().savegame, nullptr);
  if (!written && gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"SaveGame: Write to disk failed");
  RemoveTempFiles();
  RemoveStaleTemporaries();
  return written;
}

bool TMSavegame::ReadInfo(bool (*accept)(TQuenvaline&)) {
  // Cleared before reading, so that a failed read does not leave the values of an earlier one.
  name_.clear();
  gameFile_.clear();
  sceneName_.clear();
  scene_ = TObjectKey(-1, -1);
  TQuenvalineGame saved;
  if (!ReadSavegameState(saved, GetFileName(), number_) || (accept && !accept(saved))) return false;
  const TQelObjRef game = saved.GetGameObjectRef();
  name_ = game.GetString(fGameSaveGameName);
  gameFile_ = game.GetPath(fGameComposedFile).GetFullName();
  scene_ = saved.GetGameObject()->GetLinkValue(fGameCurrentScene).GetKey();
  // A scene that the saved state does not contain leaves the name empty, but the read still
  // succeeds.
  if (TQuenvalineObject* scene = saved.FindObject(scene_)) sceneName_ = scene->GetName().ToWide();
  return true;
}

TString TMSavegame::GetPicturePath(TQuenvaline& game) const {
  TQelObjRef scene;
  game.GetObject(scene_, scene, !scene_.IsEmpty());
  wxFileName path = scene.GetPath(fSceneSavegameScreenshot);
  // The path is judged by its file name: a bare directory counts as no picture, here and in the
  // result.
  if (path.GetFullName().empty()) path = game.GetGameObjectRef().GetPath(fGameSavegameScreenshot);
  return path.GetFullName().empty() ? TString() : path.GetFullPath();
}

bool TMSavegame::Delete(TGameClientSDK* clients) {
  const TString file = GetFileName();
  // The result tells of the local file alone; the outcome of the cloud deletion is not passed on.
  if (TSteamSDK* steam = FindInitializedSteam(clients)) steam->DeleteCloudSavegame(file);
  return RemoveFile(file);
}
