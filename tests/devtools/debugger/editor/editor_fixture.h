// A script editor under a fresh root, drawing with the shared code font loaded from DejaVu Sans
// Mono, and a language interface that records what the editor asks of it.
#pragma once

#include "assets/fonts/freetypefont.h"
#include "devtools/debugger/editor/console_resources.h"
#include "devtools/debugger/editor/script_editor.h"

#include <string>
#include <vector>

inline const char* const kCodeFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

/// The shared code font at a pixel size, as the console window leaves it.
inline bool LoadCodeFont(int pixelSize) {
  ConsoleFontPath() = kCodeFontPath;
  return ConsoleFont().Load(FromUTF8(kCodeFontPath), 0xFFFFFF, false, 0, false, TPoint(), static_cast<float>(pixelSize), 0);
}

inline void UnloadCodeFont() {
  ConsoleFont().Unload();
  ConsoleFontPath().clear();
}

class RecordingLanguage : public LangInterface {
public:
  std::string GetHoverInfo(int64_t position) override {
    calls.push_back("hover " + std::to_string(position));
    return "hover text";
  }
  void ClearParseState() override { calls.push_back("clear"); }
  void Parse() override { calls.push_back("parse"); }
  void GotoDefinition() override { calls.push_back("definition"); }
  void OnUpdateUI() override { calls.push_back("update"); }
  void OnChar(int32_t character) override { calls.push_back("char " + std::to_string(character)); }
  void SetCodeTarget(TQuenvalineObject*) override {}
  void UpdateCompletion() override {}

  std::vector<std::string> calls;
};
