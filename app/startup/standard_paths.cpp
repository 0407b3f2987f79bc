// The standard paths over the platform's directories, with the "-sp" override.
#include "app/startup/standard_paths.h"

#include "base/log.h"
#include "base/path.h"
#include "platform/directories.h"

namespace {

TString WithSlash(TString path) {
  if (path.IsEmpty() || path.back() != L'/') path.push_back(L'/');
  return path;
}

TString SystemDirectory(TSystemDirectoryKind kind) {
  return FromUTF8(GetSystemDirectory(kind));
}

// The override when set, else the platform's directory; created with its parents when missing.
TString EnsureDirectory(const TString& override, const TString& platformDir, const wchar_t* failureMessage) {
  TString dir = WithSlash(override.IsEmpty() ? platformDir : override);
  if (!CreateAppDir(ToUTF8(dir)) && gLogLevel >= kLogError)
    LogMessage(kLogError, failureMessage, dir.c_str());
  return dir;
}

}  // namespace

TString TStandardPaths::GetLogDir() const {
  // The application-support directory is made even when the override replaces it.
  TString support = SystemDirectory(kDirApplicationSupport);
  TString dir = CreateAppDir(ToUTF8(support)) ? support : SystemDirectory(kDirDocuments);
  return EnsureDirectory(override_, dir, L"cannot create directory (%s) for logfile");
}

TString TStandardPaths::GetConfigDir() const {
  return EnsureDirectory(override_, SystemDirectory(kDirDocuments),
                         L"cannot create directory (%s) for config");
}

TString TStandardPaths::GetCacheDir() const {
  return EnsureDirectory(TString(), SystemDirectory(kDirCache), L"cannot create directory (%s) for the cache");
}

TString TStandardPaths::GetResourcesDir() const { return SystemDirectory(kDirResources); }

TString TStandardPaths::GetBaseDir() const { return GetAppDataDir(); }

TString TStandardPaths::GetTemporaryDir() const { return GetTempDir(); }
