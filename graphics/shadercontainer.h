// The shader container ("QSBIN"): one program in several shading languages, one entry per
// language and stage.
//
// Layout: the magic "QSBIN\n", then entries back to back up to the end, each
//   language ";" stage ";" H ";" header (H bytes) B ";" body (B bytes)
// with H and B in decimal. A header is an inputs section (vertex stages) of
//   name ";" components ";" component bytes ";" semantic ";" ...
// optionally followed by "#" and a constants section of
//   name ";" offset ";" [type code ";"] ... "#size;" total ";"
// with offsets and the total in 4-byte units (a texture's offset is its slot).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kShaderContainerMagic[] = "QSBIN\n";
inline constexpr int kShaderContainerMagicLength = 6;

/// Type codes of the constants section.
enum {
  kConstantOther = 0,
  kConstantFloat = 1,
  kConstantFloat2 = 2,
  kConstantFloat3 = 3,
  kConstantFloat4 = 4,
  kConstantTexture = 5,
  kConstantInt = 6,
};

struct TShaderConstant {
  std::string name;  ///< "_t_" and the sampler name for a texture
  int32_t offset = 0;  ///< 4-byte units; a texture's slot
  int32_t typeCode = 0;  ///< 0 when the header leaves it out
};

struct TShaderInput {
  std::string semantic;
  std::string name;
  int32_t components = 0;
  int32_t componentBytes = 0;
};

/// One stage read from a container.
struct TShaderSourceEntry {
  std::string body;
  std::vector<TShaderConstant> constants;
  std::vector<TShaderInput> inputs;
  int32_t constantsTotal = 0;  ///< 4-byte units; 0 without a constants section
};

/// Finds the first entry for language and stage and fills entry; the container name serves
/// only the messages. False, logged, with an empty entry when the container is too short, has
/// another magic or lacks the entry.
bool ReadShaderEntry(const std::string& container, const char* containerName, const char* language,
                     const char* stage, TShaderSourceEntry& entry);

/// Parses one entry's header text into entry's inputs, constants and total.
void ParseShaderHeader(const std::string& header, TShaderSourceEntry& entry);

/// One entry as it stands in the container.
struct TShaderContainerEntry {
  std::string language;
  std::string stage;
  std::string header;
  std::string body;
};

/// Every entry the reader can reach, in container order; empty for a container without the magic.
std::vector<TShaderContainerEntry> ListShaderEntries(const std::string& container);

/// Appends one entry; the container must already start with the magic.
void AppendShaderEntry(std::string& container, const TShaderContainerEntry& entry);
