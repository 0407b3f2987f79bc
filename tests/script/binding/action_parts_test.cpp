// The game's compiled action parts: block containers whose code texts are made by python3's
// zlib, loaded, checked, compiled and run through the calls the interpreter makes; what a
// broken text, a compile error and a failing part do; and the writer of the stored form.
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "data/table.h"
#include "script/ast/class_def.h"
#include "script/ast/compile_context.h"
#include "script/ast/compiled_stream.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/stored_text.h"
#include "script/ast/tree_io.h"
#include "script/binding/action_part_calls.h"
#include "script/binding/action_parts.h"
#include "script/builtins/script_strings.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"
#include "tests/script/binding/binding_fixture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

/// Allocations made while it lives are not reported as leaks.
struct TLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  TLeaksIgnored() { __lsan_disable(); }
  ~TLeaksIgnored() { __lsan_enable(); }
#endif
};

constexpr int32_t kCondition = 171;
constexpr int32_t kStatement = 172;

class ActionParts : public BindingFixture {
protected:
  void SetUp() override {
    BindingFixture::SetUp();
    RegisterBuiltinTypeKeywords();
    InstallCodeGeneration();
    // Real strings, as the player runs: the code's literals are made by the string natives.
    InstallScriptStrings();
    ScriptTextRoutines() = {};
  }
  void TearDown() override {
    UnloadActionParts();
    RemoveCodeGeneration();
    BindingFixture::TearDown();
  }

  /// The syntax-tree stream of a compile unit, or with block of one block of statements.
  static std::string Stream(const std::string& source, bool block = false, bool header = true) {
    CompileContext context;
    TreeStream stream;
    stream.hasHeader = header;
    if (!header) stream.version = 0;
    if (block) {
      stream.records.push_back(CompileBlockText(source, context));
    } else {
      CompileResult unit = CompileScriptText(source, context);
      for (auto& cls : unit.classes) stream.records.push_back(std::move(cls));
    }
    EXPECT_TRUE(context.errors.empty()) << context.errors.front().message;
    std::string bytes, error;
    EXPECT_TRUE(WriteTreeStream(stream, bytes, error)) << error;
    return bytes;
  }
  /// The field text python3 makes of the bytes, with stored_code.py's options.
  std::string Stored(const std::string& bytes, const std::string& options = "") {
    testsupport::WriteFileBytes(dir_.File("stream"), bytes);
    const testsupport::CommandResult made =
        testsupport::RunCommand(std::string(testsupport::DebianPython()) + " " + testsupport::SourceDir() +
                                "/tests/script/binding/stored_code.py " + dir_.File("stream") + " " + options);
    EXPECT_EQ(made.exitCode, 0);
    return made.output;
  }
  /// A block container with the code; owned by a new action part of the command, if given.
  int32_t Container(const std::string& code, int32_t command = 0) {
    TQelObjRef owner;
    if (command) {
      owner = game_->CreateObject(eActionParts, TQelObjRef(), -1, false);
      owner.SetInt(fActionPartCommand, command, smAlways);
    }
    TQelObjRef container = game_->CreateObject(eBlockContainers, TQelObjRef(), -1, false);
    container.Get()->SetStringRaw(fBlockContainerCode, TCharString(code.c_str()), smAlways);
    if (command) {
      // As a project file links them: the part owns its container.
      container.Get()->SetParentKey(owner.GetKey());
      owner.Get()->SetLinkValue(fActionPartLink, container.GetKey(), true, false);
    }
    return command ? owner.GetKey().objectId : -1;
  }
  /// The containers of an earlier load go; its code stays loaded.
  void ClearContainers() { game_->FindTable(eBlockContainers)->Clear(); }
  void Load() {
    TQelObjList containers;
    TTable* table = game_->FindTable(eBlockContainers);
    ASSERT_TRUE(table);
    table->GetObjects(containers, true);
    LoadActionParts(containers);
  }
  /// The log lines that contain text, without their time.
  std::vector<std::string> Lines(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& line : log_.lines)
      if (line.find(text) != std::string::npos) found.push_back(line.substr(line.find(": ") + 2));
    return found;
  }
  static ClassDef* GameClass(const std::string& name) {
    auto* found = GameClasses().Find(name);
    return found ? found->value : nullptr;
  }

  testsupport::TempDir dir_;
};

constexpr const char* kGreeting = R"(class Greeting
{
  static bool ready;
  static { ready = true; Debug.Print("mark: static Greeting"); }
}
)";

TEST_F(ActionParts, AConditionDecidesByItsResultAndAWaitingStatementResumesUntilItEnds) {
  Container(Stored(Stream(kGreeting)));
  const int32_t holds = Container(Stored(Stream("return Greeting.ready;", true)), kCondition);
  const int32_t fails = Container(Stored(Stream("return !Greeting.ready;", true)), kCondition);
  const int32_t waits = Container(Stored(Stream(R"(Debug.Print("mark: begins");
for (int frame = 1; frame <= 2; frame = frame + 1) { yield return; Debug.Print("mark: frame"); }
Debug.Print("mark: ends");)", true)), kStatement);
  const int32_t once = Container(Stored(Stream(R"(Debug.Print("mark: once");)", true)), kStatement);
  Load();
  EXPECT_EQ(Lines("mark:"), std::vector<std::string>{"mark: static Greeting"});
  ClassDef* actionParts = GameClass("__ActionPartsOX");
  ASSERT_TRUE(actionParts);
  EXPECT_EQ(actionParts->methods.size(), 4u);

  bool result = false;
  EXPECT_TRUE(RunActionPartCondition(holds, result));
  EXPECT_TRUE(result);
  EXPECT_TRUE(RunActionPartCondition(fails, result));
  EXPECT_FALSE(result);
  EXPECT_FALSE(RunActionPartCondition(holds + 1000, result));

  EXPECT_EQ(StartActionPartStatement(once), nullptr);
  void* coroutine = StartActionPartStatement(waits);
  ASSERT_NE(coroutine, nullptr);
  std::vector<bool> resumes;
  for (int i = 0; i < 3; ++i) resumes.push_back(ResumeActionPartCoroutine(coroutine));
  ReleaseActionPartCoroutine(coroutine);
  EXPECT_EQ(resumes, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Lines("mark:"), (std::vector<std::string>{"mark: static Greeting", "mark: once", "mark: begins",
                                                      "mark: frame", "mark: frame", "mark: ends"}));
}

TEST_F(ActionParts, AConditionThatFailsCountsAsFalse) {
  Container(Stored(Stream("class Door { bool open; }")));
  const int32_t part = Container(Stored(Stream("Door none = null; return !none.open;", true)), kCondition);
  Load();
  bool result = true;
  EXPECT_TRUE(RunActionPartCondition(part, result));
  EXPECT_FALSE(result);
}

TEST_F(ActionParts, ContainersWithoutABlockMakeNoActionPartClass) {
  Container(Stored(Stream(kGreeting)));
  Container("");
  Container("no code: it does not begin with the mark");
  Load();
  EXPECT_TRUE(GameClass("Greeting"));
  EXPECT_FALSE(GameClass("__ActionPartsOX"));
}

TEST_F(ActionParts, AStreamWithoutItsHeaderIsReadAsVersionZero) {
  const std::string bytes = Stream(kGreeting, false, false);
  ASSERT_NE(static_cast<uint8_t>(bytes[0]), 0xFF);
  Container(Stored(bytes));
  Load();
  EXPECT_TRUE(GameClass("Greeting"));
  EXPECT_EQ(Lines("mark:").size(), 1u);
}

// A library class with code: its static constructor runs at every load, but not at one with
// compile errors, which are logged each alone and run nothing of that load.
TEST_F(ActionParts, CompileErrorsStopEveryStaticConstructorLibraryOnesToo) {
  Container(Stored(Stream(R"(class Lib { static { Debug.Print("mark: Lib"); } })")));
  Load();
  LibraryClasses()["Lib"] = GameClass("Lib");
  ClearContainers();
  Container(Stored(Stream(kGreeting)));
  Load();
  EXPECT_EQ(Lines("mark:"), (std::vector<std::string>{"mark: Lib", "mark: Lib", "mark: static Greeting"}));
  log_.lines.clear();
  ClearContainers();
  Container(Stored(Stream(R"(class Broken { static { Debug.Print("mark: Broken"); int x = missing; } }
class Worse { static { int y = unknown; } })")));
  Load();
  EXPECT_TRUE(Lines("mark:").empty());
  EXPECT_EQ(Lines("Can't resolve"), (std::vector<std::string>{"Can't resolve missing", "Can't resolve unknown"}));
  LibraryClasses().Erase("Lib");
}

// The teardown releases the static fields of the loaded classes in order, each release under
// its own guard: a destructor that fails ends only its class's, and a second teardown (the
// player started again) releases nothing twice.
TEST_F(ActionParts, TheTeardownRunsEachStaticDestructorOnceUnderItsGuard) {
  Container(Stored(Stream(R"(class Noisy {
  string name;
  Noisy(string n) { name = n; }
  ~Noisy { Debug.Print("mark: released " + name); }
}
class First { static Noisy kept; static { kept = new Noisy("first"); } }
class Failing {
  static Failing none;
  int v;
  static Failing kept;
  static { kept = new Failing(); }
  ~Failing { Debug.Print("mark: failing " + none.v.ToString()); }
}
class Last { static Noisy kept; static { kept = new Noisy("last"); } })")));
  {
    // The object whose destructor fails is never freed: its memory is not the teardown's leak.
    const TLeaksIgnored ignored;
    Load();
  }
  ASSERT_TRUE(Lines("mark:").empty()) << log_.lines.size();
  ShutdownScriptEngine();
  EXPECT_EQ(Lines("mark:"), (std::vector<std::string>{"mark: released first", "mark: released last"}));
  EXPECT_FALSE(Lines("nullcheck fail").empty());
  log_.lines.clear();
  ShutdownScriptEngine();
  EXPECT_TRUE(Lines("mark:").empty());
}

// Each broken text is skipped with its reason; the container after it still loads.
TEST_F(ActionParts, BrokenTextsAreRefusedAndTheRestLoads) {
  const std::string bytes = Stream(kGreeting);
  const std::string good = Stored(bytes);
  // 10^5 nested blocks: the inner block inside an outer one gives the bytes around it.
  const std::string inner = Stream("", true), outer = Stream("if true { }", true);
  const size_t at = outer.find(inner.substr(5), 5);
  ASSERT_NE(at, std::string::npos);
  std::string deep = outer.substr(0, 5);
  for (int i = 0; i < 100000; ++i) deep += outer.substr(5, at - 5);
  deep += inner.substr(5);
  for (int i = 0; i < 100000; ++i) deep += outer.substr(at + inner.size() - 5);
  const std::pair<std::string, std::string> cases[] = {
      {"#AAA=", "decompressing code failed"},
      {Stored(bytes, "--length -1"), "decompressing code failed"},
      {Stored(bytes, "--length 67108865"), "decompressing code failed"},
      {Stored(bytes, "--length " + std::to_string(bytes.size() + 1)), "decompressing code failed"},
      {Stored(bytes, "--length " + std::to_string(bytes.size() - 1)), "decompressing code failed"},
      {Stored(bytes, "--cut 3"), "decompressing code failed"},
      {good.substr(0, 20) + "*" + good.substr(20), "decompressing code failed"},
      {Stored(bytes.substr(0, bytes.size() - 3)), "past the end"},
      {Stored(deep), "nested deeper"},
      // A 10 MB source compiled for minutes: past 8 MB of code a container is not read.
      {Stored(bytes + std::string((size_t{8} << 20) + 1 - bytes.size(), '\0')), "bytes long; at most 8388608 are loaded"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(reason + " " + text.substr(0, 40));
    UnloadActionParts();
    ClearContainers();
    log_.lines.clear();
    Container(text);
    Container(good);
    Load();
    EXPECT_TRUE(GameClass("Greeting"));
    EXPECT_EQ(Lines("mark:").size(), 1u);
    EXPECT_EQ(Lines(reason).size(), 1u);
  }
}

TEST_F(ActionParts, TheWriterLeavesOutOnlyTheClassesTheCheckMakesAgain) {
  std::vector<Owned<ClassDef>> classes;
  for (const char* name : {"StateMachine7", "ScopeNode2", "MyStateMachine", "Scopes", "Door"}) {
    classes.push_back(MakeNode<ClassDef>());
    classes.back()->nameId = InternTypeName(name);
  }
  CompileContext context;
  NodePtr block = CompileBlockText("return true;", context);
  DefinitionSet set;
  set.others.push_back(block.get());
  for (auto& cls : classes) set.classes.push_back(cls.get());
  std::string text, bytes, error;
  ASSERT_TRUE(EncodeCompiledDefinitions(set, text, error)) << error;
  ASSERT_TRUE(DecodeStoredText(text, bytes, error)) << error;
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
  CompiledDefinitions read;
  ASSERT_TRUE(DecodeCompiledStream(bytes, read, error)) << error;
  std::vector<std::string> names;
  for (const NodePtr& cls : read.classes) names.push_back(static_cast<ClassDef&>(*cls).Name());
  EXPECT_EQ(names, (std::vector<std::string>{"MyStateMachine", "Scopes", "Door"}));
  EXPECT_EQ(read.blocks.size(), 1u);
}

}  // namespace
