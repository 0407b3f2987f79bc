// A skin whose script colours all differ, for telling runs and indicators apart by colour.
#pragma once

#include "gui/skin.h"

#include <memory>
#include <utility>
#include <vector>

inline const std::vector<std::pair<const char*, uint32_t>> kScriptColours = {
    {"foreground", 0x101010}, {"knownglobal", 0x202020}, {"unknown", 0x303030}, {"comment", 0x404040},
    {"string", 0x505050},     {"error", 0x606060},       {"upvalue", 0x707070}, {"field", 0x808080},
    {"keyword", 0x909090},    {"scope", 0xA0A0A0},       {"scopekeyword", 0xB0B0B0}, {"masking", 0xC0C0C0},
    {"autocomplete", 0xD0D0D0}, {"masked", 0xE0E0E0},    {"warning", 0xF0F0F0}, {"deadcode", 0x0F0F0F},
};

/// Installs itself as gSkin for as long as it lives.
class ScriptColourSkin {
public:
  ScriptColourSkin() : skin_(std::make_unique<Skin>()) {
    for (const auto& [name, colour] : kScriptColours) skin_->SetColor(name, colour);
    gSkin = skin_.get();
  }
  ~ScriptColourSkin() { gSkin = nullptr; }
  ScriptColourSkin(const ScriptColourSkin&) = delete;
  ScriptColourSkin& operator=(const ScriptColourSkin&) = delete;
  static uint32_t Colour(const char* name) { return gSkin->GetColor(name); }

private:
  std::unique_ptr<Skin> skin_;
};
