// Game files served by the editor over its channel: open, read, close and the existence test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/tstring.h"

/// The network-files switch: start-up sets it for the command-line switch "net".
extern bool gNetworkFiles;
/// Longest wait for an editor's answer, in ms, and for it to take a message (read when the
/// channel connects). An editor that doesn't answer in time is cut off, so nobody waits on
/// the channel again.
extern int gRemoteTimeoutMs;

struct TRemoteOpenResult {
  uint32_t id = 0;
  int64_t length = 0;
  std::unique_ptr<unsigned char[]> bytes;  // the whole file, when the editor sent it
};

/// A relative path while the channel is connected and gNetworkFiles is on.
bool RemoteOpenApplies(const TString& path);
/// A relative path while the channel is connected.
bool RemoteExistsApplies(const TString& path);

/// False when the editor refuses, answers with a malformed length, or doesn't answer.
bool RemoteOpen(const TString& path, TRemoteOpenResult& result);
/// Bytes copied (at most count); 0 at the end of the file or on failure.
size_t RemoteRead(uint32_t id, int32_t position, void* destination, size_t count);
void RemoteClose(uint32_t id);
/// Asks the editor once per path; later answers come from the cache.
bool RemoteFileExists(const TString& path);
