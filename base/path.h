// Path text normalisation, directory chains, the working directory and standard directories.
#pragma once

#include <string>

#include "base/tstring.h"

/// Unifies separators and removes "component/.." pairs that have a '/' before them.
TString NormalizePath(const TString& path);
/// Creates every missing directory of the chain with mode 0775 (less the umask).
bool MakeDirectories(const TString& path);
bool DirExists(const TString& path);
/// Removes an empty directory; logs and returns false on failure.
bool RemoveDirectory(const TString& path);
/// The path when it names an existing directory, else empty.
TString ExistingDirOrEmpty(const TString& path);
/// Empty when the system can't tell.
TString GetCwd();
void SetWorkingDirectory(const TString& path);

/// The application's base directory with its trailing '/'; empty when unknown.
TString GetAppDataDir();
/// The first existing of $TMPDIR, $TMP, $TEMP, /tmp, else "."; always with a '/' appended.
TString GetTempDir();
TString GetDocumentsDir();

/// Empty for an empty or undecodable string.
TString FromUTF8String(const std::string& text);
/// A null pointer or a text that decodes to nothing leaves target unchanged.
void AppendUTF8(TString& target, const char* text);
