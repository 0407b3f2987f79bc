// orvex-highlight FILE: parses a script as the script editor's language service does and prints
// each colour run as "start end class", then each indicator as "! start end severity message".
// orvex-highlight --type OFFSET KEYS FILE: puts the caret at the byte offset, types the keys into
// a headless editor ("{Tab}", "{Up}", "{Down}", "{Escape}" are keys, "\n" is Enter, every other
// byte is typed) and prints the text, the caret, the completion rows and the signature tooltip.
// orvex-highlight --hover OFFSET FILE: prints the hover text at the offset and its scope marks.
#include "gui/base_container.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/tooltip.h"
#include "script/frontend/autocomplete_data.h"
#include "script/frontend/orvex_lang_interface.h"
#include "script/frontend/tools/headless_editor.h"
#include "script/frontend/tools/tool_input.h"
#include "script/frontend/typekeywords.h"
#include "script/ast/tools/engine_types_double.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void PrintHighlight(const THeadlessScriptEditor& editor) {
  for (const StyleRun& run : editor.styleRuns)
    std::printf("%llu %llu %s\n", static_cast<unsigned long long>(run.start), static_cast<unsigned long long>(run.end),
                THeadlessScriptEditor::ColorName(run.colour));
  for (const EditorIndicator& indicator : editor.indicators)
    std::printf("! %llu %llu %s %s\n", static_cast<unsigned long long>(indicator.start),
                static_cast<unsigned long long>(indicator.end), THeadlessScriptEditor::ColorName(indicator.colour),
                indicator.text.c_str());
}

void Send(THeadlessScriptEditor& editor, int32_t type, int32_t code) {
  Event event(type, nullptr);
  event.code = code;
  editor.HandleEvent(&event);
}

void TypeKeys(THeadlessScriptEditor& editor, const std::string& keys) {
  static const struct {
    const char* name;
    int32_t code;
  } kKeys[] = {{"{Tab}", kKeyTab}, {"{Up}", kKeyUpArrow}, {"{Down}", kKeyDownArrow}, {"{Escape}", kKeyEscape}};
  for (size_t at = 0; at < keys.size();) {
    bool pressed = false;
    for (const auto& key : kKeys)
      if (keys.compare(at, std::strlen(key.name), key.name) == 0) {
        Send(editor, kEventKeyDown, key.code);
        Send(editor, kEventKeyUp, key.code);
        at += std::strlen(key.name);
        pressed = true;
        break;
      }
    if (pressed) continue;
    Send(editor, kEventTextInput, keys[at] == '\n' ? 13 : static_cast<unsigned char>(keys[at]));
    ++at;
  }
}

void PrintSession(const THeadlessScriptEditor& editor, const OrvexLangInterface& language, const BaseContainer& root) {
  std::printf("text:\n%s\ncaret %llu\n", editor.text.c_str(),
              static_cast<unsigned long long>(editor.carets.front().caret));
  if (language.CompletionShown()) {
    const int64_t selected = language.CompletionList()->GetSelection();
    const auto& rows = language.CompletionData()->entries;
    for (size_t n = 0; n < rows.size(); ++n)
      std::printf("%s %s\t%s\n", int64_t(n) == selected ? "*" : "-", rows[n].text.c_str(), rows[n].detail.c_str());
  } else {
    std::printf("no list\n");
  }
  const Tooltip* tooltip = language.SignatureTooltip();
  if (tooltip && root.IsWindow(tooltip)) std::printf("tooltip:\n%s\n", tooltip->text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const bool typing = argc == 5 && std::strcmp(argv[1], "--type") == 0;
  const bool hover = argc == 4 && std::strcmp(argv[1], "--hover") == 0;
  if (argc != 2 && !typing && !hover) {
    std::fputs("usage: orvex-highlight FILE | --type OFFSET KEYS FILE | --hover OFFSET FILE\n", stderr);
    return 2;
  }
  BaseContainer root;
  auto* editor = new THeadlessScriptEditor;
  root.AppendChild(editor);
  if (!ReadToolInput("orvex-highlight", argv[argc - 1], editor->text)) return 1;
  RegisterBuiltinTypeKeywords();
  RegisterEngineTypesDouble();
  OrvexLangInterface language(editor, false, 0, false);
  if (argc == 2) {
    language.Parse();
    PrintHighlight(*editor);
    return 0;
  }
  const uint64_t offset = std::min<uint64_t>(std::strtoull(argv[2], nullptr, 10), editor->text.size());
  editor->langInterface = &language;
  editor->RebuildLines();
  editor->carets.front() = TextCursor{offset, offset, offset, 0};
  if (typing) {
    TypeKeys(*editor, argv[3]);
    PrintSession(*editor, language, root);
  } else {
    std::printf("%s\n", language.GetHoverInfo(int64_t(offset)).c_str());
    for (const EditorIndicator& mark : editor->indicators)
      if (THeadlessScriptEditor::ColorName(mark.colour) == std::string("scope"))
        std::printf("scope %llu %llu\n", static_cast<unsigned long long>(mark.start),
                    static_cast<unsigned long long>(mark.end));
  }
  editor->langInterface = nullptr;
  return 0;
}
