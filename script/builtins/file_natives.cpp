// File: scripts' raw files over the base layer's wxFile, and whole-file reading, writing and
// tests. Paths are UTF-8 and handed on unchanged once the game's policy permits them: relative
// ones are served by the editor while its channel is active.
#include "script/builtins/datetime_value.h"
#include "script/builtins/inline_text.h"
#include "script/builtins/native_objects.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/script_paths.h"
#include "script/builtins/script_strings.h"

#include "base/file.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/path.h"

#include <string>

namespace {

/// The payload of a File object.
struct ox_File {
  // Lives inside the script object, so the open file belongs to that object until Close or
  // FileDestroy.
  wxFile file;
};
using TFileObject = TNativeObject<ox_File>;

TString PathOf(const void* text) { return FromUTF8String(ScriptStringText(text)); }

// A path the game may not reach is treated as one that does not open.
bool MayRead(const char* user, const void* path) { return ScriptMayTouch(user, ScriptStringText(path), TPathAccess::kRead); }
bool MayWrite(const char* user, const void* path) {
  return ScriptMayTouch(user, ScriptStringText(path), TPathAccess::kWrite);
}

/// A new object whether or not opening worked: IsOpened tells.
template <class TOpen>
TFileObject* NewFile(bool permitted, TOpen&& open) {
  // Made before the permission is looked at, so a refused path also gives an object, with a file
  // that was never opened. Scripts cannot tell a refusal from a failed open.
  TFileObject* made = NewNativeObject<ox_File>("File");
  if (permitted) open(made->payload.file);
  return made;
}

// The lambda may capture path by reference because NewFile runs it before returning and does not
// keep it.
void* OpenRead(const void* path) {
  return NewFile(MayRead("File.OpenRead", path), [&](wxFile& file) { file.OpenMode(PathOf(path), 1); });
}
void* OpenWrite(const void* path) {
  return NewFile(MayWrite("File.OpenWrite", path), [&](wxFile& file) { file.OpenMode(PathOf(path), 2); });
}
void* OpenAppend(const void* path) {
  return NewFile(MayWrite("File.OpenAppend", path), [&](wxFile& file) { file.Open(PathOf(path), L"a"); });
}

// A refused path gives an empty text, the same as an empty file.
void ReadAllText(void* result, const void* path) {
  MakeScriptString(result, MayRead("File.ReadAllText", path) ? LoadFileToString(ScriptStringText(path).c_str()) : "");
}

/// Whether every byte of text went into the file opened with mode.
bool WriteWhole(const void* path, const void* text, const wchar_t* mode) {
  wxFile file;
  if (!file.Open(PathOf(path), mode)) return false;
  // Written by pointer and size, so zero bytes inside the text reach the file as well.
  const auto& bytes = *static_cast<const TScriptString*>(text);
  const bool written = file.Write(bytes.Data(), bytes.Size()) == bytes.Size();
  // Close stands first so that it runs even after a short write. Its result counts too, since
  // buffered bytes may fail to reach the disk only then.
  return file.Close() == 0 && written;
}

// The mode wb replaces what the file held, where the a of AppendAllText adds to its end.
bool WriteAllText(const void* path, const void* text) {
  return MayWrite("File.WriteAllText", path) && WriteWhole(path, text, L"wb");
}
bool AppendAllText(const void* path, const void* text) {
  return MayWrite("File.AppendAllText", path) && WriteWhole(path, text, L"a");
}
bool Exists(const void* path) { return MayRead("File.Exists", path) && FileExists(PathOf(path)); }
bool Delete(const void* path) { return MayWrite("File.Delete", path) && RemoveFile(PathOf(path)); }
// Both paths need write access, and the file is touched only after both checks have passed.
bool Rename(const void* path, const void* newName) {
  return MayWrite("File.Rename", path) && MayWrite("File.Rename", newName) && RenameFile(PathOf(path), PathOf(newName));
}

/// which: 0 access, 1 modification, 2 status change, in the order GetTimes takes them.
DateTimeValue PathTime(const void* path, int which, const char* user) {
  // When the policy refuses the path, the entries keep the value TDateTime starts with, and the
  // script still receives a date made from it.
  TDateTime times[3];
  if (MayRead(user, path)) wxFileName(PathOf(path)).GetTimes(&times[0], &times[1], &times[2]);
  return DateTimeAt(times[which].seconds);
}

// Takes the status change time, as the classic POSIX file times include no creation time.
void GetCreationTime(DateTimeValue* result, const void* path) { *result = PathTime(path, 2, "File.GetCreationTime"); }
void GetLastAccessTime(DateTimeValue* result, const void* path) { *result = PathTime(path, 0, "File.GetLastAccessTime"); }
void GetLastWriteTime(DateTimeValue* result, const void* path) { *result = PathTime(path, 1, "File.GetLastWriteTime"); }

// Closes only the file; the object itself stays until FileDestroy.
void Close(TFileObject* file) { file->payload.file.Close(); }

// Returns the number of bytes written, so a script finds a short write by comparing it with the
// size of its data.
int32_t Write(TFileObject* file, const void* data) {
  const auto& bytes = *static_cast<const TScriptString*>(data);
  return static_cast<int32_t>(file->payload.file.Write(bytes.Data(), bytes.Size()));
}

/// data grows to length with zero bytes first; it is not shortened to what was read.
int32_t Read(TFileObject* file, void* data, int32_t length) {
  // Also keeps a negative length from turning into a huge size in the casts below.
  if (length <= 0) return 0;
  auto& bytes = *static_cast<TScriptString*>(data);
  // Read writes straight into the script's string, which must therefore have room for length bytes
  // beforehand.
  if (bytes.Size() < static_cast<size_t>(length)) bytes.Resize(static_cast<size_t>(length));
  // The result is the count of bytes read, and only that many at the start of data are new. With
  // 30 bytes left in the file, a length of 100 and an empty data, it returns 30 while data is 100
  // bytes long.
  return static_cast<int32_t>(file->payload.file.Read(bytes.Data(), static_cast<size_t>(length)));
}

// An origin outside 0 to 2 gives false without moving the position.
bool SeekFrom(TFileObject* file, int32_t position, int32_t origin) {
  return origin >= 0 && origin <= 2 && file->payload.file.Seek(position, origin);
}
bool Seek(TFileObject* file, int32_t position) { return SeekFrom(file, position, 0); }

// Length and position are 64-bit and listed as long, so they hold for files beyond 2 GB, while
// Read and Write count in 32 bits.
int64_t Length(const TFileObject* file) { return file->payload.file.Length(); }
int64_t Position(const TFileObject* file) { return file->payload.file.Tell(); }
bool IsOpened(const TFileObject* file) { return file->payload.file.IsOpened(); }

}  // namespace

// The payload type must be the one NewFile created the object with.
void FileDestroy(void* file) { DestroyPayload<ox_File>(file); }

// Records with 1 after the name work on a path or create the object; those with 0 take an existing
// File as this. The first parameter of Read is that object, and its data parameter is changed in
// place.
const NativeMethodRecord kFileMethods[] = {
    {"OpenRead", 1, Address(&OpenRead), kTcFile, {{"file", kTcString}}, 0, 1},
    {"OpenWrite", 1, Address(&OpenWrite), kTcFile, {{"file", kTcString}}, 0, 1},
    {"OpenAppend", 1, Address(&OpenAppend), kTcFile, {{"file", kTcString}}, 0, 1},
    {"ReadAllText", 1, Address(&ReadAllText), kTcString, {{"file", kTcString}}, 0, 1},
    {"WriteAllText", 1, Address(&WriteAllText), kTcBool, {{"file", kTcString}, {"text", kTcString}}, 0, 1},
    {"AppendAllText", 1, Address(&AppendAllText), kTcBool, {{"file", kTcString}, {"text", kTcString}}, 0, 1},
    {"Exists", 1, Address(&Exists), kTcBool, {{"file", kTcString}}, 0, 1},
    {"Delete", 1, Address(&Delete), kTcBool, {{"file", kTcString}}, 0, 1},
    {"Rename", 1, Address(&Rename), kTcBool, {{"file", kTcString}, {"newName", kTcString}}, 0, 1},
    {"GetCreationTime", 1, Address(&GetCreationTime), kTcDateTime, {{"file", kTcString}}, 0, 1},
    {"GetLastAccessTime", 1, Address(&GetLastAccessTime), kTcDateTime, {{"file", kTcString}}, 0, 1},
    {"GetLastWriteTime", 1, Address(&GetLastWriteTime), kTcDateTime, {{"file", kTcString}}, 0, 1},
    {"Close", 0, Address(&Close), kTcVoid, {{"this", kTcFile}}, 0, 1},
    {"Write", 0, Address(&Write), kTcInt, {{"this", kTcFile}, {"data", kTcString}}, 0, 1},
    {"Read", 0, Address(&Read), kTcInt, {{"this", kTcFile}, {"data", kTcString}, {"len", kTcInt}}, 0, 1},
    {"Seek", 0, Address(&Seek), kTcBool, {{"this", kTcFile}, {"pos", kTcInt}}, 0, 1},
    {"Seek", 0, Address(&SeekFrom), kTcBool, {{"this", kTcFile}, {"pos", kTcInt}, {"from", kTcInt}}, 0, 1},
    {}};

// These getters receive the File object itself and ask its wxFile each time, so nothing is cached
// between reads.
const NativePropertyRecord kFileProperties[] = {
    {"Length", 0, 1, Address(&Length), 0, kTcLong},
    {"Position", 0, 1, Address(&Position), 0, kTcLong},
    {"IsOpened", 0, 1, Address(&IsOpened), 0, kTcBool},
    {}};
