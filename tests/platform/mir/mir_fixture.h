// A context per test, in each of the two modes, with the messages it reported and natives
// bound by name.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/mir/mir.h"
#include "platform/mir/mir_text.h"

// SetUp opens a fresh context and TearDown frees it, so items and code addresses must not be kept
// beyond one test.
class MirContextTest : public ::testing::Test {
protected:
  virtual MIR_gen_mode_t Mode() const { return MIR_GEN_INTERPRETED; }

  void SetUp() override {
    // Both stores are static and outlive a test, so leftovers of the previous one are cleared
    // here.
    Messages().clear();
    Natives().clear();
    ctx_ = MIR_init();
    MIR_set_gen_mode(ctx_, Mode());
    MIR_set_error_func(ctx_, [](const char* message) { Messages().push_back(message); });
  }
  void TearDown() override { MIR_finish(ctx_); }

  // Static because the error callback is a plain function pointer and cannot reach the fixture
  // object; the same holds for Natives and Resolve.
  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }
  static std::map<std::string, void*>& Natives() {
    static std::map<std::string, void*> natives;
    return natives;
  }
  static void* Resolve(const char* name) {
    auto found = Natives().find(name);
    return found == Natives().end() ? nullptr : found->second;
  }

  /// Reads, loads and links the text; the syntax must be right.
  void Link(const std::string& text) {
    std::string error;
    // A failed assertion here leaves only Link, not the calling test, so tests check the result of
    // Code before using it. Natives must be registered before this call, because linking looks
    // them up.
    ASSERT_TRUE(mir::ReadText(ctx_, text, error)) << error;
    MIR_link(ctx_, nullptr, Resolve);
  }

  template <class TFunction>
  TFunction* Code(const std::string& name) {
    MIR_item_t item = mir::FindItem(ctx_, name);
    // The cast is unchecked: TFunction must match the signature in the module text.
    return item ? reinterpret_cast<TFunction*>(MIR_gen(ctx_, item)) : nullptr;
  }

  std::string AllMessages() const {
    std::string all;
    for (const std::string& message : Messages()) all += message + "\n";
    return all;
  }

  MIR_context_t ctx_ = nullptr;
};

class MirTest : public MirContextTest, public ::testing::WithParamInterface<MIR_gen_mode_t> {
protected:
  MIR_gen_mode_t Mode() const override { return GetParam(); }
};

inline std::string ModeName(const ::testing::TestParamInfo<MIR_gen_mode_t>& info) {
  return info.param == MIR_GEN_NATIVE ? "Native" : "Interpreted";
}
