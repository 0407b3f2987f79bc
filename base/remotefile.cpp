// The client side of the editor's file service: requests, bounded waits and the answers.
#include "base/remotefile.h"

#include <cstring>
#include <limits>

#include "base/clock.h"
#include "base/editor_channel.h"
#include "base/editor_messages.h"
#include "base/hashmap.h"
#include "base/log.h"
#include "base/path_policy.h"
#include "base/thread.h"

bool gNetworkFiles = false;
int gRemoteTimeoutMs = 10000;

namespace {

bool IsRelative(const TString& path) { return path.empty() || path[0] != L'/'; }

TEditorChannel* ConnectedChannel() {
  TEditorChannel* channel = gEditorChannel.Find();
  return channel && channel->IsConnected() ? channel : nullptr;
}

// Takes messages until the awaited tag comes; other messages are dropped. Gives up when the
// channel closes or the time since start (taken before the request was sent, so that the
// whole exchange has one limit) runs out, and then cuts the channel off. Caller holds the
// remote mutex.
enum class TAwaited { kAnswer, kLost, kTimedOut };
TAwaited AwaitAnswer(TEditorChannel& channel, int32_t tag, std::string& answer, uint64_t start) {
  for (;;) {
    std::string payload;
    int32_t got = channel.ReceiveMessage(payload);
    if (got == tag) {
      answer = std::move(payload);
      return TAwaited::kAnswer;
    }
    if (got == -1 && !channel.IsConnected()) return TAwaited::kLost;
    // Other messages count against the limit too: a chatty editor is no answer either.
    const int limit = gRemoteTimeoutMs > 0 ? gRemoteTimeoutMs : 0;
    const uint64_t waited = GetTicks() - start;
    if (waited >= static_cast<uint64_t>(limit)) {
      channel.Disconnect();
      return TAwaited::kTimedOut;
    }
    if (got == -1) channel.WaitForData(limit - static_cast<int>(waited));
  }
}

// Logs why an exchange had no answer; called once the remote mutex is released.
void ReportUnanswered(TEditorChannel& channel, int32_t tag, TAwaited awaited) {
  channel.ReportSendError();
  if (awaited == TAwaited::kTimedOut && gLogLevel >= kLogError) {
    LogMessage(kLogError, L"Editor channel: no answer to \"%s\" within %d ms; the game goes on without the editor",
               FromUTF8(TagText(tag)).c_str(), gRemoteTimeoutMs);
  }
}

// Sends a request and waits for its answer under the remote mutex.
bool Exchange(int32_t tag, const std::string& request, std::string& answer) {
  TEditorChannel* channel = ConnectedChannel();
  if (!channel) return false;
  TAwaited awaited;
  {
    TMutexLocker lock(&GetRemoteMutex());
    const uint64_t start = GetTicks();
    channel->Send(tag, request);
    awaited = AwaitAnswer(*channel, tag, answer, start);
  }
  ReportUnanswered(*channel, tag, awaited);
  return awaited == TAwaited::kAnswer;
}

// "<id>;<length>;" and, optionally, the file's bytes; at most length of them are kept. The
// reason when the answer is malformed, empty when it is taken.
std::string ParseOpenAnswer(const std::string& answer, TRemoteOpenResult& result) {
  size_t position = 0;
  int64_t id = 0, length = 0;
  // The position of a remote file is 32-bit: a length it can't reach is malformed.
  if (!ReadDecimalField(answer, position, id) || !ReadDecimalField(answer, position, length) || id < 0 ||
      id > std::numeric_limits<int32_t>::max() || length < 0 || length > std::numeric_limits<int32_t>::max())
    return "is no id and size";
  const size_t carried = answer.size() - position;
  result.id = static_cast<uint32_t>(id);
  result.length = length;
  if (carried == 0) return {};
  if (carried < static_cast<size_t>(length))
    return "holds " + std::to_string(carried) + " of the file's " + std::to_string(length) + " bytes";
  result.bytes.reset(new unsigned char[static_cast<size_t>(length)]);
  std::memcpy(result.bytes.get(), answer.data() + position, static_cast<size_t>(length));
  return {};
}

// Existence answers by UTF-8 path as the caller gave it; read and written under the remote mutex.
TStringHashMap<std::string, bool>& ExistenceCache() {
  static TStringHashMap<std::string, bool>* const cache = new TStringHashMap<std::string, bool>(1024);
  return *cache;
}

// The editor serves the game's project folder: a path that leaves it is never asked for, or a
// game could read the editor's machine through it.
bool IsAskable(const TString& path) {
  if (StaysInsideFolder(ToUTF8(path))) return true;
  if (gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"Editor channel: refused asking for '%s': it leaves the game's folder", path.c_str());
  return false;
}

}  // namespace

bool RemoteOpenApplies(const TString& path) { return gNetworkFiles && IsRelative(path) && ConnectedChannel(); }

bool RemoteExistsApplies(const TString& path) { return IsRelative(path) && ConnectedChannel(); }

bool RemoteOpen(const TString& path, TRemoteOpenResult& result) {
  std::string answer;
  if (!IsAskable(path) || !Exchange(kTagOpen, CountedText(ToUTF8(path)), answer) || answer.empty()) return false;
  const std::string fault = ParseOpenAnswer(answer, result);
  if (fault.empty()) return true;
  if (gLogLevel >= kLogError)
    LogMessage(kLogError, L"Editor channel: the answer to opening '%s' %s; the file is not opened", path.c_str(),
               FromUTF8(fault).c_str());
  return false;
}

size_t RemoteRead(uint32_t id, int32_t position, void* destination, size_t count) {
  std::string request = std::to_string(static_cast<int>(id)) + ";" + std::to_string(position) + ";" +
                        std::to_string(static_cast<int>(count)) + ";";
  std::string answer;
  if (!Exchange(kTagRead, request, answer)) return 0;
  if (answer.size() > count && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"Editor channel: a read of %d bytes was answered with %d; the rest is dropped",
               static_cast<int>(count), static_cast<int>(answer.size()));
  size_t n = answer.size() < count ? answer.size() : count;
  std::memcpy(destination, answer.data(), n);
  return n;
}

void RemoteClose(uint32_t id) {
  TEditorChannel* channel = ConnectedChannel();
  if (!channel) return;
  {
    TMutexLocker lock(&GetRemoteMutex());
    channel->Send(kTagClose, std::to_string(static_cast<int>(id)));
  }
  channel->ReportSendError();
}

bool RemoteFileExists(const TString& path) {
  TEditorChannel* channel = ConnectedChannel();
  if (!channel || !IsAskable(path)) return false;
  std::string utf8Path = ToUTF8(path);
  bool exists = false;
  TAwaited awaited;
  {
    TMutexLocker lock(&GetRemoteMutex());
    if (auto* node = ExistenceCache().Find(utf8Path)) return node->value;
    const uint64_t start = GetTicks();
    channel->Send(kTagExists, CountedText(utf8Path));
    std::string answer;
    awaited = AwaitAnswer(*channel, kTagExists, answer, start);
    // No answer is not an answer: it isn't cached.
    if (awaited == TAwaited::kAnswer) {
      exists = !answer.empty();
      ExistenceCache()[utf8Path] = exists;
    }
  }
  ReportUnanswered(*channel, kTagExists, awaited);
  return exists;
}
