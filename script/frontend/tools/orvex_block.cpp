// orvex-block: the visual-script block model from the command line.
//   load [--type N] [--links N] FILE   loads FILE as the BlockConfig of a block of type N (0) linked
//       to N (8) blocks and prints the block as one JSON line: the configuration's keys with each
//       "t" the position in the links, then "type", the defaults' display texts and the pins.
//   save [--links N]   reads such a line on stdin and prints the stored configuration.
//   pins TYPE CLASS FUNC COUNT   prints the pins of a block.
// Before the command's own arguments, --classes FILE makes the classes and enums of an Orvex
// source the game's.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/game/game_fields.h"
#include "script/ast/check_run.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_tables.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"
#include "script/frontend/block_model.h"
#include "script/frontend/parse.h"
#include "script/frontend/tools/linked_blocks.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"

namespace {

const char* kUsage =
    "usage: orvex-block [--classes FILE] load [--type N] [--links N] FILE\n"
    "       orvex-block [--classes FILE] save [--links N] <LINE\n"
    "       orvex-block [--classes FILE] pins TYPE CLASS FUNC COUNT\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

std::string PinText(const bpPin& pin) {
  if (pin.type.kind == kInferKind) return "link";
  if (pin.type.kind == kInfer2Kind) return "flow";
  return pin.type.ToString();
}

rapidjson::Value PinList(const std::vector<bpPin>& pins, BlockJsonAllocator& allocator) {
  rapidjson::Value list(rapidjson::kArrayType);
  for (const bpPin& pin : pins) {
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("name", rapidjson::Value(pin.name.c_str(), allocator), allocator);
    entry.AddMember("type", rapidjson::Value(PinText(pin).c_str(), allocator), allocator);
    list.PushBack(entry, allocator);
  }
  return list;
}

std::string Compact(const rapidjson::Value& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

int Load(int32_t type, int32_t linkCount, const std::string& path) {
  std::string text;
  if (!ReadFile(path, text)) {
    std::fprintf(stderr, "orvex-block: cannot read %s\n", path.c_str());
    return 1;
  }
  TLinkedBlocks linked(linkCount);
  TQelObjRef object = linked.database.CreateObject(eBlocks, TQelObjRef(), -1, false);
  object.SetInt(fBlockType, type, smAlways);
  object.SetStringRaw(fBlockConfig, TCharString(text.c_str()), smAlways);
  object.SetLinkList(fBlockLinks, linked.links, false);
  bpBlock block;
  block.Load(object);
  rapidjson::Document dump(rapidjson::kObjectType);
  auto& allocator = dump.GetAllocator();
  std::vector<TObjectKey> keys = linked.keys;
  block.WriteConfigObject(dump, allocator, keys);
  dump.AddMember("type", block.blockType, allocator);
  rapidjson::Value texts(rapidjson::kArrayType);
  for (const auto& record : block.defaults) texts.PushBack(rapidjson::Value(record->displayText.c_str(), allocator), allocator);
  dump.AddMember("texts", texts, allocator);
  dump.AddMember("inputs", PinList(block.inputs, allocator), allocator);
  dump.AddMember("outputs", PinList(block.outputs, allocator), allocator);
  std::cout << Compact(dump) << "\n";
  return 0;
}

int Save(int32_t linkCount) {
  std::string line{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  rapidjson::Document dump;
  dump.Parse(line.c_str(), line.size());
  if (dump.HasParseError() || !dump.IsObject()) {
    std::fputs("orvex-block: save reads one JSON object as load prints it\n", stderr);
    return 1;
  }
  TLinkedBlocks linked(linkCount);
  bpBlock block;
  if (auto type = dump.FindMember("type"); type != dump.MemberEnd() && type->value.IsInt())
    block.blockType = type->value.GetInt();
  block.ReadConfigObject(dump, linked.links);
  std::string stored;
  std::vector<TObjectKey> keys = linked.keys;
  block.SaveConfig(stored, keys);
  std::cout << stored;
  return 0;
}

/// The classes and enums of a source text, checked and entered as the game's.
bool DeclareClasses(const std::string& path) {
  std::string text;
  if (!ReadFile(path, text)) {
    std::fprintf(stderr, "orvex-block: cannot read %s\n", path.c_str());
    return false;
  }
  static CompileResult unit;
  static VariablesStack context;
  TOrvexParse parse(text);
  antlrcpp::Any result = CreateSyntaxTree(parse, EOrvexRule::CompileUnit);
  if (parse.Parser().getNumberOfSyntaxErrors() || !result.is<CompileResult>()) {
    std::fprintf(stderr, "orvex-block: %s does not parse\n", path.c_str());
    return false;
  }
  unit = std::move(result.as<CompileResult>());
  CheckRunDefinitions definitions;
  for (auto& each : unit.classes) definitions.classes.push_back(each.get());
  for (auto& each : unit.enums) definitions.enums.push_back(each.get());
  CheckDefinitions(definitions, ERunOrigin::SourceText, context);
  for (const CompileError& error : context.errors)
    if (error.severity == 1) std::fprintf(stderr, "orvex-block: %s: %s\n", path.c_str(), error.message.c_str());
  for (auto& each : unit.classes) GameClasses()[each->Name()] = each.get();
  for (auto& each : unit.enums) GlobalEnums()[TypeNameById(each->nameId)] = each.get();
  return true;
}

void PrintPins(const char* side, int32_t first, const std::vector<bpPin>& pins) {
  for (size_t i = 0; i < pins.size(); ++i)
    std::cout << side << " " << first + static_cast<int32_t>(i) << " \"" << pins[i].name << "\" " << PinText(pins[i])
              << "\n";
}

int Pins(int argc, char** argv, int at) {
  if (argc - at != 4) return Usage();
  bpBlock block;
  block.blockType = std::atoi(argv[at]);
  block.className = argv[at + 1];
  block.funcText = argv[at + 2];
  block.count = std::atoi(argv[at + 3]);
  block.BuildPins();
  PrintPins("in", 0, block.inputs);
  PrintPins("out", kFirstOutputPin, block.outputs);
  std::cout << "class " << block.classType.ToString() << "\n";
  if (block.blockType == 25) std::cout << "element " << block.elementType.ToString() << "\n";
  std::cout << "func \"" << block.funcText << "\"\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  RegisterBuiltinTypeKeywords();
  RegisterEngineTypesDouble();
  int at = 1;
  if (argc > 2 && std::string(argv[1]) == "--classes") {
    if (!DeclareClasses(argv[2])) return 1;
    at = 3;
  }
  if (at >= argc) return Usage();
  const std::string command = argv[at];
  if (command == "pins") return Pins(argc, argv, at + 1);
  int32_t type = 0, links = 8;
  std::string path;
  for (int i = at + 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--type" || argument == "--links") && i + 1 < argc)
      (argument == "--type" ? type : links) = std::atoi(argv[++i]);
    else if (path.empty() && argument[0] != '-')
      path = argument;
    else
      return Usage();
  }
  if (command == "load" && !path.empty()) return Load(type, links, path);
  if (command == "save" && path.empty()) return Save(links);
  return Usage();
}
