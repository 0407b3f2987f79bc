// What the interpreter needs of the script language's compiled action parts (codes 171 and
// 172), which sit above it and are handed to the running actions once the script is compiled.
#pragma once

#include <cstdint>

class TCompiledActionParts {
public:
  /// Runs the compiled condition of the part; a condition that fails counts as false. False
  /// (holds untouched) when the game has no compiled part of that id.
  virtual bool RunCondition(int32_t partId, bool& holds) = 0;
  /// Runs the compiled statement of the part. One whose body waits makes a coroutine, handed
  /// back (the caller owns the reference) for the caller to resume; null otherwise.
  virtual void* StartStatement(int32_t partId) = 0;
  /// One step of the coroutine; true while it has more to run. A step that fails ends it.
  virtual bool Resume(void* coroutine) = 0;
  virtual void Release(void* coroutine) = 0;

protected:
  ~TCompiledActionParts() = default;
};

/// The coroutine a running action waits on, released with it by the parts that made it.
class TRunningCoroutine {
public:
  TRunningCoroutine() = default;
  ~TRunningCoroutine() { Reset(); }
  TRunningCoroutine(const TRunningCoroutine&) = delete;
  TRunningCoroutine& operator=(const TRunningCoroutine&) = delete;

  void* Get() const { return coroutine_; }
  /// Releases the one held, then holds the coroutine that parts made.
  void Hold(TCompiledActionParts& parts, void* coroutine);
  /// Releases the one held.
  void Reset();

private:
  TCompiledActionParts* parts_ = nullptr;
  void* coroutine_ = nullptr;
};
