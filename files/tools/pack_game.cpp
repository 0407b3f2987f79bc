// Packs a game folder into one container as the editor does: every game file a member, the
// project file last with its file names turned into member paths.
//   quenvaline_pack <container> <project file> <game file>...
// Run from the game folder, with the names relative to it.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/membuffer.h"
#include "base/tstring.h"
#include "files/composedfile.h"
#include "files/containerpasswords.h"
#include "files/memberpath.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Only whole attribute values are names: "gfx/a.png" does not touch "gfx/a.png2".
void ReplaceQuoted(std::string& text, const std::string& from, const std::string& to) {
  const std::string quotedFrom = "\"" + from + "\"", quotedTo = "\"" + to + "\"";
  for (size_t at = text.find(quotedFrom); at != std::string::npos; at = text.find(quotedFrom, at + quotedTo.size()))
    text.replace(at, quotedFrom.size(), quotedTo);
}

// Inside texts (a particle system's description) a name is marked by "qelpath:" and ends at
// the quote of the Lua string around it.
void ReplaceMarked(std::string& text, const std::string& from, const std::string& to) {
  for (const std::string quote : {"'", "&quot;"}) {
    const std::string markedFrom = "qelpath:" + from + quote, markedTo = "qelpath:" + to + quote;
    for (size_t at = text.find(markedFrom); at != std::string::npos; at = text.find(markedFrom, at + markedTo.size()))
      text.replace(at, markedFrom.size(), markedTo);
  }
}

using TPacked = std::map<std::string, std::string>;  // plain name -> member path

std::string Plain(const std::string& name) { return std::filesystem::path(name).lexically_normal().generic_string(); }

// A skeleton names its pictures "<its folder>/<attachment path>.png", which no member is
// called: each picture that is packed becomes the attachment's path as its member path.
bool PointAttachmentsAtMembers(rapidjson::Value& attachments, const std::string& folder, const TPacked& packed,
                               rapidjson::Document::AllocatorType& allocator) {
  bool changed = false;
  if (!attachments.IsObject()) return false;
  for (auto& slot : attachments.GetObject()) {
    if (!slot.value.IsObject()) continue;
    for (auto& attachment : slot.value.GetObject()) {
      rapidjson::Value& fields = attachment.value;
      if (!fields.IsObject()) continue;
      const std::string type = fields.HasMember("type") && fields["type"].IsString() ? fields["type"].GetString() : "region";
      if (type != "region" && type != "mesh" && type != "linkedmesh") continue;
      const bool ownPath = fields.HasMember("path") && fields["path"].IsString();
      const std::string path = ownPath ? fields["path"].GetString() : attachment.name.GetString();
      const auto member = packed.find(Plain((std::filesystem::path(folder) / (path + ".png")).string()));
      if (member == packed.end()) continue;
      rapidjson::Value value(member->second.c_str(), allocator);
      if (ownPath)
        fields["path"] = value;
      else
        fields.AddMember("path", value, allocator);
      changed = true;
    }
  }
  return changed;
}

// The atlas text with each page that is packed named by its member path.
std::string AtlasWithMembers(const std::string& atlas, const std::string& folder, const TPacked& packed) {
  std::istringstream lines(atlas);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    std::string page = line;
    if (!page.empty() && page.back() == '\r') page.pop_back();
    const auto member = page.empty() || page.find(':') != std::string::npos
                            ? packed.end()
                            : packed.find(Plain((std::filesystem::path(folder) / page).string()));
    text += (member == packed.end() ? line : member->second) + "\n";
  }
  return text;
}

// The skeleton as a packed game holds it: the text with its packed pictures named by member
// path, and a packed atlas beside it joined on after a 0x01. Empty when it is no skeleton or
// nothing changes.
std::string SkeletonWithMembers(const std::string& name, const TPacked& packed) {
  if (std::filesystem::path(name).extension() != ".json") return {};
  const std::string original = ReadAll(name);
  rapidjson::Document document;
  document.Parse(original.c_str());
  if (document.HasParseError() || !document.IsObject() || !document.HasMember("skeleton") ||
      !document.HasMember("skins"))
    return {};
  const std::string folder = std::filesystem::path(Plain(name)).parent_path().generic_string();
  const std::string atlas = std::filesystem::path(Plain(name)).replace_extension(".atlas").generic_string();
  const bool withAtlas = packed.count(atlas) > 0;
  bool changed = false;
  rapidjson::Value& skins = document["skins"];
  // With an atlas its attachments are the atlas's regions, found by their own names.
  if (!withAtlas && skins.IsArray()) {  // 3.8: a list of named skins
    for (auto& skin : skins.GetArray())
      if (skin.IsObject() && skin.HasMember("attachments"))
        changed |= PointAttachmentsAtMembers(skin["attachments"], folder, packed, document.GetAllocator());
  } else if (!withAtlas && skins.IsObject()) {  // before 3.8: skin name -> its slots
    for (auto& skin : skins.GetObject())
      changed |= PointAttachmentsAtMembers(skin.value, folder, packed, document.GetAllocator());
  }
  if (!changed && !withAtlas) return {};
  std::string text = original;
  if (changed) {
    rapidjson::StringBuffer written;
    rapidjson::Writer<rapidjson::StringBuffer> writer(written);
    document.Accept(writer);
    text = written.GetString();
  }
  if (withAtlas) text += '\x01' + AtlasWithMembers(ReadAll(atlas), folder, packed);
  return text;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <container> <project file> <game file>...\n", argv[0]);
    return 2;
  }
  TComposedFile container;
  container.ResetForWriting(-1, kComposedMain, true);
  TMemberPathTable table;
  std::string project = ReadAll(argv[2]);
  if (project.empty()) {
    std::fprintf(stderr, "cannot read the project file %s\n", argv[2]);
    return 1;
  }
  // Skeletons go last, once the member paths of their pictures are known.
  TPacked packed;
  std::vector<std::string> skeletons;
  const auto added = [&](const std::string& name, const TString& member) {
    packed[Plain(name)] = ToUTF8(member);
    ReplaceQuoted(project, name, ToUTF8(member));
    ReplaceMarked(project, name, ToUTF8(member));
  };
  for (int i = 3; i < argc; ++i) {
    if (std::filesystem::path(argv[i]).extension() == ".json") {
      skeletons.emplace_back(argv[i]);
      continue;
    }
    TString member;
    if (!container.AddFile(MakeFromUTF8(argv[i]), &member, &table, 0)) {
      std::fprintf(stderr, "cannot add %s\n", argv[i]);
      return 1;
    }
    added(argv[i], member);
  }
  std::vector<TMemoryBuffer> skeletonData(skeletons.size());  // the container keeps pointers
  for (size_t i = 0; i < skeletons.size(); ++i) {
    const std::string& name = skeletons[i];
    const std::string text = SkeletonWithMembers(name, packed);
    TString member;
    bool ok;
    if (text.empty()) {
      ok = container.AddFile(MakeFromUTF8(name.c_str()), &member, &table, 0);
    } else {
      skeletonData[i].AppendData(text.data(), text.size());
      ok = container.AddData(&skeletonData[i], MakeFromUTF8(name.c_str()), &member, 0);
    }
    if (!ok) {
      std::fprintf(stderr, "cannot add %s\n", name.c_str());
      return 1;
    }
    added(name, member);
  }
  TMemoryBuffer projectData;
  projectData.AppendData(project.data(), project.size());
  TString member;
  if (!container.AddData(&projectData, MakeFromUTF8(argv[2]), &member, 0) ||
      !container.Write(MakeFromUTF8(argv[1]), ContainerPasswords().gameData, nullptr)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
