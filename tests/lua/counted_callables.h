// Stand-ins for the script runtime's callables: they count their references and calls, and do
// what the test gives them to do when called.
#pragma once

#include "base/script_guard.h"
#include "data/qelobjref.h"
#include "lua/script_callables.h"

#include <functional>
#include <string>
#include <vector>

namespace scripttest {

// Deref only counts and never deletes, so a test owns the object, may keep it on the stack and can
// read the counters after the last reference is given back.
class CountedDrawFunction final : public TScriptCallback {
public:
  explicit CountedDrawFunction(std::string name = "", std::vector<std::string>* trace = nullptr)
      : name(std::move(name)), trace_(trace) {}
  void Incref() override { ++references; }
  void Deref() override { --references; }
  void Invoke() override {
    // The call is counted and traced before it can fail, so a failing call shows up too.
    ++calls;
    if (trace_) trace_->push_back(name);
    if (fails) RaiseScriptError(L"fail: draw function");
    if (body) body();
  }

  std::string name;
  int references = 0;
  int calls = 0;
  bool fails = false;
  std::function<void()> body;

private:
  std::vector<std::string>* trace_;
};

class CountedPartHook final : public TScriptPartHook {
public:
  explicit CountedPartHook(bool handles = false, std::vector<std::string>* trace = nullptr)
      : handles(handles), trace_(trace) {}
  void Incref() override { ++references; }
  void Deref() override { --references; }
  bool Invoke(const TQelObjRef& part) override {
    ++calls;
    // Set before the failure and the body, so both can rely on it.
    lastPart = part;
    if (trace_) trace_->push_back("script hook");
    if (fails) RaiseScriptError(L"fail: hook");
    if (body) body();
    // Read after the body ran, so the body can still change the answer.
    return handles;
  }

  bool handles;
  int references = 0;
  int calls = 0;
  bool fails = false;
  TQelObjRef lastPart;
  std::function<void()> body;

private:
  std::vector<std::string>* trace_;
};

}  // namespace scripttest
