// A game database with the engine types registered against it, empty definition tables
// before and after, and the test strings as the script strings.
#pragma once

#include "base/system_log.h"
#include "data/datafield.h"
#include "data/game/game_database.h"
#include "data/typegroup.h"
#include "data/xmlnames.h"
#include "script/ast/definition_tables.h"
#include "script/ast/type_names.h"
#include "script/binding/engine_types.h"
#include "script/binding/script_text.h"
#include "tests/script/runtime/test_strings.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>

class BindingFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ShutdownScriptEngine();
    ResetGlobalDefinitions();
    ResetTypeNames();
    gSystemLogWriter.Install(&log_);
    ScriptTextRoutines() = {&MakeText, &ReadText};
    game_ = std::make_unique<TQuenvalineGame>();
    RegisterEngineTypes(*game_);
  }
  void TearDown() override {
    ShutdownScriptEngine();
    game_.reset();
    ResetGlobalDefinitions();
    ScriptTextRoutines() = {};
    gSystemLogWriter.Install(nullptr);
  }

  /// The first field of the table with that kind; -1 when it has none.
  int32_t FieldOfKind(int32_t table, int32_t kind) {
    for (const auto& field : game_->GetTypeGroupForTable(table)->GetFields())
      if (field && field->GetType() == kind) return field->GetId();
    return -1;
  }

  /// The first table with a field of that kind, and that field; {-2, -1} when none has one.
  std::pair<int32_t, int32_t> TableFieldOfKind(int32_t kind) {
    for (int32_t table = -1; table < 44; ++table)
      if (const int32_t field = FieldOfKind(table, kind); field != -1) return {table, field};
    return {-2, -1};
  }
  /// An object of the table: the game object for -1.
  TQelObjRef ObjectOfTable(int32_t table) {
    return table == -1 ? game_->GetGameObjectRef() : game_->CreateObject(table, TQelObjRef(), -1, false);
  }

  static void MakeText(void* target, std::string_view text) {
    TestString::Init(target);
    TestString::Set(target, std::string(text));
  }
  static std::string ReadText(const void* source) { return TestString::Text(source); }

  TestStringsInstalled strings_;
  testsupport::TSystemLogLines log_;
  std::unique_ptr<TQuenvalineGame> game_;
};
