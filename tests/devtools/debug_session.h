// A debugger on a Lua state of its own, started against an editor stand-in on 127.0.0.1 that
// answers each stop from a script of replies and keeps every message the player sent.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/editor_messages.h"
#include "devtools/debugger/script_debugger.h"
#include "tests/support/editor_peer.h"
#include "tests/support/support.h"

namespace testsupport {

/// Milliseconds scaled by QUENVALINE_TEST_TIME_SCALE.
inline int ScaledMs(int ms) { return static_cast<int>(ms * TimeScale()); }

/// The first frame of a stack text: where the stop is, and how many frames it lists.
struct TStopPlace {
  std::string message;
  std::string source;
  int line = 0;
  int levels = 0;
};

inline TStopPlace ReadStopPlace(const std::string& text) {
  TStopPlace place;
  size_t at = 0;
  EXPECT_TRUE(ReadCountedText(text, at, place.message));
  while (at < text.size()) {
    std::string source, name, upvalues, locals;
    int64_t line = 0;
    if (!ReadCountedText(text, at, source) || !ReadCountedText(text, at, name) || !ReadDecimalField(text, at, line) ||
        !ReadCountedText(text, at, upvalues) || !ReadCountedText(text, at, locals)) {
      ADD_FAILURE() << "not a stack text at byte " << at << ": " << text;
      break;
    }
    if (place.levels++ == 0) {
      place.source = source;
      place.line = static_cast<int>(line);
    }
  }
  return place;
}

class DebugSession : public testing::Test {
protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    debugger_.reset();
    peer_.reset();
    if (ownState_) lua_close(L_);
  }
  /// A new stand-in and debugger, as if the test began again, on a state of its own or on given.
  void Reset(lua_State* given = nullptr) {
    debugger_.reset();
    peer_.reset();
    atStop_ = nullptr;
    if (ownState_) lua_close(L_);
    ownState_ = !given;
    L_ = given ? given : luaL_newstate();
    if (!given) luaL_openlibs(L_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.clear();
      replies_.clear();
    }
    peer_ = std::make_unique<EditorPeer>();
    peer_->Answer([this](const Frame& request) { return Answer(request); });
    debugger_ = std::make_unique<TScriptDebugger>();
  }

  /// Connects and starts; the stand-in sends the start frames, "STRT", then the frames for the
  /// running game.
  void Start(std::vector<Frame> startFrames = {}, std::vector<Frame> whileRunning = {}) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      startFrames_ = std::move(startFrames);
      whileRunning_ = std::move(whileRunning);
    }
    ASSERT_TRUE(debugger_->Connect("127.0.0.1", peer_->Port()));
    debugger_->Start(L_);
  }
  /// The replies to the next stops, one list each; a stop beyond them gets "LCON".
  void ReplyToStops(std::deque<std::vector<Frame>> replies) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_ = std::move(replies);
  }
  /// Loads code as the chunk named name and runs it; false with Lua's message on failure.
  bool Run(const std::string& code, const std::string& name) {
    if (luaL_loadbuffer(L_, code.data(), code.size(), name.c_str()) != LUA_OK) {
      ADD_FAILURE() << lua_tostring(L_, -1);
      lua_pop(L_, 1);
      return false;
    }
    return Call(0);
  }
  /// Calls the function below its argCount arguments, as the engine does.
  bool Call(int argCount) {
    if (lua_pcall(L_, argCount, 0, 0) != LUA_OK) {
      ADD_FAILURE() << lua_tostring(L_, -1);
      lua_pop(L_, 1);
      return false;
    }
    return true;
  }
  /// The player's messages with the tag, in order; waits up to ms for at least count of them.
  std::vector<std::string> Messages(const std::string& tag, size_t count = 0, int ms = 2000) {
    for (TStopWatch watch;; SleepMs(2)) {
      std::vector<std::string> found;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Frame& f : received_)
          if (f.tag == tag) found.push_back(f.payload);
      }
      if (found.size() >= count || watch.Time() > ScaledMs(ms)) return found;
    }
  }
  std::vector<TStopPlace> Stops() {
    std::vector<TStopPlace> stops;
    for (const std::string& text : Messages("LSTA")) stops.push_back(ReadStopPlace(text));
    return stops;
  }

  /// Runs on the stand-in's thread at each stop, before it replies; set it before Start.
  std::function<void()> atStop_;
  lua_State* L_ = nullptr;
  bool ownState_ = false;
  std::unique_ptr<EditorPeer> peer_;
  std::unique_ptr<TScriptDebugger> debugger_;

private:
  std::vector<Frame> Answer(const Frame& request) {
    if (request.tag == "LBRK" && atStop_) atStop_();
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(request);
    if (request.tag == "INIT") {
      std::vector<Frame> frames = startFrames_;
      frames.push_back({"STRT", ""});
      frames.insert(frames.end(), whileRunning_.begin(), whileRunning_.end());
      return frames;
    }
    if (request.tag != "LBRK") return {};
    if (replies_.empty()) return {{"LCON", ""}};
    std::vector<Frame> reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
  }

  std::mutex mutex_;
  std::vector<Frame> startFrames_, whileRunning_;
  std::deque<std::vector<Frame>> replies_;
  std::vector<Frame> received_;
};

}  // namespace testsupport
