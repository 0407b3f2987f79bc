// A 24-byte inline string for the run-time tests, installed as the string built-ins while a
// fixture lives: a heap buffer, its length and a mark that catches use of an unmade string.
#pragma once

#include "script/ast/box_info.h"

#include <cstdint>
#include <cstring>
#include <string>

struct TestString {
  char* data;
  uint64_t length;
  uint64_t made;  ///< kMade once initialised
  static constexpr uint64_t kMade = 0x5354524D41444521ull;

  static void Init(void* target) {
    auto* text = static_cast<TestString*>(target);
    text->data = nullptr;
    text->length = 0;
    text->made = kMade;
  }
  static void CleanUp(void* target) {
    auto* text = static_cast<TestString*>(target);
    delete[] text->data;
    Init(target);
  }
  static void Assign(void* target, const void* source) {
    auto* text = static_cast<TestString*>(target);
    const auto* from = static_cast<const TestString*>(source);
    if (text == from) return;
    char* copy = from->length ? new char[from->length] : nullptr;
    if (copy) std::memcpy(copy, from->data, from->length);
    delete[] text->data;
    text->data = copy;
    text->length = from->length;
  }
  static void CopyConstruct(void* target, const void* source) {
    Init(target);
    Assign(target, source);
  }
  static void Set(void* target, const std::string& value) {
    TestString made{};
    made.data = const_cast<char*>(value.data());
    made.length = value.size();
    Assign(target, &made);
  }
  static std::string Text(const void* target) {
    const auto* text = static_cast<const TestString*>(target);
    return text->made == kMade ? std::string(text->data ? text->data : "", text->length) : std::string("<unmade>");
  }
};
static_assert(sizeof(TestString) == 24, "strings are held in 24 bytes");

/// Installs the test strings as the built-ins while it lives.
class TestStringsInstalled {
public:
  TestStringsInstalled() : saved_(ScriptStringRoutines()) {
    ScriptStringRoutines() = {&TestString::Init, &TestString::CleanUp, &TestString::Assign, &TestString::CopyConstruct};
  }
  ~TestStringsInstalled() { ScriptStringRoutines() = saved_; }
  TestStringsInstalled(const TestStringsInstalled&) = delete;
  TestStringsInstalled& operator=(const TestStringsInstalled&) = delete;

private:
  StringRoutines saved_;
};
