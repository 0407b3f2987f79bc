// The debugger's channel to the editor (framed messages over one TCP connection) and the script
// debugger on it: breakpoints, stepping, and stops that show the editor the Lua stack.
#pragma once

#include "base/editor_channel.h"
#include "base/profile_sections.h"
#include "base/thread.h"
#include "devtools/debugger/breakpoints.h"
#include "devtools/debugger/channel_framing.h"
#include "devtools/debugger/frame_profiler.h"
#include "devtools/debugger/lua_call_profiler.h"
#include "lua/lua_call_sections.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct lua_Debug;
struct lua_State;
class TRemoteConsole;

class TScriptDebugger : public TEditorChannel, public TLuaCallSections, public TProfileSections {
public:
  TScriptDebugger() = default;
  ~TScriptDebugger() override;
  TScriptDebugger(const TScriptDebugger&) = delete;
  TScriptDebugger& operator=(const TScriptDebugger&) = delete;

  /// Connects to the editor within gRemoteTimeoutMs, which also bounds each later message
  /// write as a whole and the wait for the rest of a begun message; false (and logged) when it
  /// cannot, or when the editor is on this machine but run by another user. An editor on
  /// another host is taken with a warning: the channel is plain TCP and lets it run scripts.
  bool Connect(const char* host, int port);
  /// Drops the connection; used too when the editor stops answering.
  void Disconnect() override;

  bool IsConnected() const override { return socket_.load() >= 0; }
  void Send(int32_t tag, const std::string& payload) override;
  void SendData(int32_t tag, const void* data, size_t count) override;
  /// A connection the editor closed (or that failed), a header no editor writes, or the rest of
  /// a message that doesn't come within the limit drops the channel, and the game goes on
  /// without it (ReportSendError tells why). Reads from the socket only while no complete
  /// message is buffered, so a flood of messages waits in the socket.
  int32_t ReceiveMessage(std::string& payload) override;
  /// Logs why the channel was lost, or the last failed Send, if any.
  void ReportSendError() override;
  bool WaitForData(int timeoutMs) override;

  /// Once a frame, and from the hook every 10001 calls: takes what the editor sent. "LSET" and
  /// "LDEL" change breakpoints, "LPAU" stops at the next hook event, "CONS" drives the text
  /// console, "EXIT" ends the process at once with status 0; a tag that no editor sends the
  /// player is logged and dropped.
  void PollInput();
  /// The text console "CONS" messages drive (not owned); null: they change nothing.
  void SetRemoteConsole(TRemoteConsole* console) { console_ = console; }
  /// One "CONS" payload: "Down;key;mask", "Char;text", "Diag;n" or "Console;n"; other words
  /// are ignored.
  void HandleConsoleCommand(const std::string& payload);

  /// After the game is loaded, when connected: hooks L (unless frame profiling is on), sends
  /// "INIT" and takes breakpoints until the editor sends "STRT" (or the channel is lost).
  void Start(lua_State* L);
  /// The profiler's switches: with lua profiling breakpoints never fire, with frame profiling
  /// the hook is not installed.
  void SetProfiling(bool lua, bool frame);
  /// Set by the console's remote control; script errors then don't stop.
  void SetConsoleShownByEditor(bool shown) { consoleShownByEditor_ = shown; }
  /// Whether a script error should stop: connected and no profiling or editor console.
  bool StopsAtErrors() const;
  /// Sends the stack text and "LBRK", then serves the editor until it lets the game go on.
  /// message is the error's text, or null. Returns at once when not connected.
  void OnStop(lua_State* L, const char* message);
  /// The hook's work for one event of L.
  void OnHookEvent(lua_State* L, lua_Debug* record);
  /// A log line of any thread. While a stop or the start handshake holds the remote mutex
  /// another thread's line is kept (up to a bound) for it to send, so that thread never waits
  /// for the editor.
  void SendLogLine(const std::string& line) override;

  const TBreakpoints& GetBreakpoints() const { return breakpoints_; }

  /// Frame sections, only with frame profiling: id -1 on the main thread, a background thread
  /// passes its own number (any thread may then call).
  void BeginProfileSection(int category, const std::string& name, int id) {
    if (frameProfiling_) frames_.Begin(category, name, id);
  }
  void EndProfileSection(int /*category*/, int id) {
    if (frameProfiling_) frames_.End(id);
  }
  void BeginThreadSection(int category, const char* name, int id) override {
    if (frameProfiling_) frames_.Begin(category, name, id);
  }
  void EndThreadSection(int category, int id) override { EndProfileSection(category, id); }
  /// After the frame's draw: sends the frame's sections as "PFFR".
  void SendProfileFrame();
  /// Right after each protected Lua call returns, so that the time until the next call is not
  /// charged to the last function.
  void StopLuaCallTimer() {
    if (luaProfiling_) calls_.StopTimer();
  }
  /// Each protected Lua call of the engine, while profiling: its frame section, and the end of
  /// the call tree's timing.
  void BeginLuaCall(const TString& name) override;
  void EndLuaCall() override;
  /// First thing at shutdown: the Lua call tree as "PFLU", then a wait for the editor to take
  /// it; nothing and no wait when no call was recorded.
  void SendProfile();
  /// The wait after "PFLU"; tests shorten it.
  void SetProfileSendWaitMs(uint32_t ms) { profileSendWaitMs_ = ms; }

private:
  // Logs why a connection failed, unless an attempt since the last connection failed so too:
  // start-up retries for seconds, and a port that meets itself is refused alike on every try.
  void NoteConnectFailure(const std::string& text);
  // The breakpoint changes every reader of the channel takes; true when tag was one of them.
  bool TakeBreakpointMessage(int32_t tag, const std::string& payload);
  // A flood of messages no editor sends, or of breakpoints, is logged once, not line by line.
  void NoteDroppedTag(int32_t tag);
  void ReportBreakpointCap();
  // Stop loop: serves one message; true when the game may go on.
  bool ServeWhileStopped(lua_State* L, int32_t tag, const std::string& payload, int levels);
  void AnswerSource(const std::string& payload);
  void AnswerValue(lua_State* L, const std::string& payload);
  // While the main thread waits for the editor under the remote mutex (a stop, the start
  // handshake), other threads' log lines are kept; SendQueuedLog sends them, and ending lets
  // them wait for the mutex again. Caller holds it.
  void HoldLogOfOtherThreads();
  void SendQueuedLog(bool ending);
  bool QueueLogDuringStop(const std::string& line);
  // A step over or out counts the stopped state's levels by its calls and returns rather than
  // walking its stack on every line.
  void FollowStepFrom(lua_State* L, int levels) {
    stepState_ = L;
    stepLevels_ = levels;
  }
  void FollowStepLevels(lua_State* L, bool call, bool native);
  int StepLevels(lua_State* L) const;
  void WarnBreakpointsIdle();
  // Writes one message, dropping the channel when that fails. Caller holds mutex_.
  void WriteOrLose(int32_t tag, const void* data, size_t count);
  // Closes the socket and keeps the first reason for ReportSendError. Caller holds mutex_.
  void Lose(const std::string& reason);
  // Drops the socket and whatever it had delivered. Caller holds mutex_.
  void CloseSocket();

  std::atomic<int> socket_{-1};
  TMutex mutex_;            // the channel's own: writes, the receive buffer, closing
  TMessageBuffer received_;
  uint64_t lastReceived_ = 0;  // GetTicks when the last bytes came
  int limitMs_ = 0;            // gRemoteTimeoutMs at Connect; not positive: no limit
  std::string sendError_;      // the loss or failed Send, logged by ReportSendError
  std::vector<std::string> connectFailures_;  // the texts logged since the last connection

  // The debugger, all on the main thread.
  TBreakpoints breakpoints_;
  lua_State* hooked_ = nullptr;   // the game's state, once started
  std::string currentSource_;     // source name of the Lua function last called or returned from
  int currentLine_ = -1;
  bool stepInto_ = false, stepOver_ = false, stepOut_ = false;
  int depthMark_ = -1;            // stack levels at the last stop, minus 1
  int stopLine_ = -1;             // the line step over started on
  lua_State* stepState_ = nullptr;  // the state a step over or out counts the levels of
  int stepLevels_ = 0;
  int hookCounter_ = 0;
  bool luaProfiling_ = false, frameProfiling_ = false;
  TFrameProfiler frames_;
  TLuaCallProfiler calls_;
  uint32_t profileSendWaitMs_ = 5000;
  std::atomic<bool> consoleShownByEditor_{false};
  TRemoteConsole* console_ = nullptr;
  bool idleWarned_ = false;
  int64_t droppedTags_ = 0;
  bool breakpointsCapped_ = false, breakpointCapLogged_ = false;

  // Log lines of other threads while the main thread waits for the editor.
  TMutex logQueueMutex_;
  bool holdingLog_ = false;
  std::deque<std::string> queuedLog_;
  size_t queuedBytes_ = 0;
  size_t droppedLines_ = 0;
};

/// True while a debugger keeps the main thread waiting for its editor (a stop, the start
/// handshake): the frame is held on purpose, not hung. Any thread may ask.
bool IsGameHeldByDebugger();

/// The Lua hook of the debugger started last; does nothing once that one is gone.
void LuaDebugHook(lua_State* L, lua_Debug* record);
