// Directory: creating, listing, testing, removing and renaming directories on the local file
// system, over the base layer's directory services, where the game's policy permits.
#include "script/builtins/inline_text.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/script_paths.h"
#include "script/builtins/script_strings.h"

#include "base/directory.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/path.h"
#include "script/ast/bp_type.h"
#include "script/runtime/arrays.h"

namespace {

// Gives scripts their directory operations. Each one asks ScriptMayTouch, through MayRead or
// MayWrite and under its own member name, before it calls the base layer with the path converted
// from UTF-8. A refusal looks to the script like a failure or a missing folder: the answer is
// false or an empty array.
TString PathOf(const void* text) { return FromUTF8String(ScriptStringText(text)); }

// Creates the array at its final length and then fills the elements in place as UTF-8. No names
// give an array of length 0, not null.
void* StringArrayOf(const wxArrayString& names) {
  ScriptArray* array = NewArrayOf(StringType, static_cast<int64_t>(names.size()));
  auto* elements = reinterpret_cast<TScriptString*>(array->Elements());
  for (size_t n = 0; n < names.size(); ++n) {
    // Holds the converted bytes while Assign reads them through the pointer.
    const std::string bytes = ToUTF8(names[n]);
    elements[n].Assign(bytes.data(), bytes.size());
  }
  return array;
}

// A folder the game may not reach is treated as one that is not there.
bool MayRead(const char* user, const void* dir) { return ScriptMayTouch(user, ScriptStringText(dir), TPathAccess::kRead); }
bool MayWrite(const char* user, const void* dir) {
  return ScriptMayTouch(user, ScriptStringText(dir), TPathAccess::kWrite);
}

bool Create(const void* dir) { return MayWrite("Directory.Create", dir) && MakeDirectories(PathOf(dir)); }

/// Relative to dir, each sub-directory's files before the directory's own.
void* GetFiles(const void* dir) {
  const TString path = PathOf(dir);
  wxArrayString files;
  // The slash at the end makes wxFileName take the whole path as a directory, not its last part as
  // a file name.
  if (MayRead("Directory.GetFiles", dir)) GetAllFiles(path, files, wxFileName(path + L"/"));
  return StringArrayOf(files);
}

void* GetDirectories(const void* dir) {
  wxArrayString dirs;
  if (MayRead("Directory.GetDirectories", dir)) GetAllDirs(PathOf(dir), dirs);
  return StringArrayOf(dirs);
}

bool Exists(const void* dir) { return MayRead("Directory.Exists", dir) && DirExists(PathOf(dir)); }
bool Delete(const void* dir) { return MayWrite("Directory.Delete", dir) && RemoveDirectory(PathOf(dir)); }
// Both the old and the new path need write access; the checks run first, so a refusal of either
// leaves the directory where it was.
bool Rename(const void* path, const void* newName) {
  return MayWrite("Directory.Rename", path) && MayWrite("Directory.Rename", newName) &&
         RenameFile(PathOf(path), PathOf(newName));
}

}  // namespace

const NativeMethodRecord kDirectoryMethods[] = {
    {"Create", 1, Address(&Create), kTcBool, {{"dir", kTcString}}, 0, 1},
    {"GetFiles", 1, Address(&GetFiles), kTcStringArray, {{"dir", kTcString}}, 0, 1},
    {"GetDirectories", 1, Address(&GetDirectories), kTcStringArray, {{"dir", kTcString}}, 0, 1},
    {"Exists", 1, Address(&Exists), kTcBool, {{"dir", kTcString}}, 0, 1},
    {"Delete", 1, Address(&Delete), kTcBool, {{"dir", kTcString}}, 0, 1},
    {"Rename", 1, Address(&Rename), kTcBool, {{"file", kTcString}, {"newName", kTcString}}, 0, 1},
    {}};
