// A headless script editor in a root with DejaVu Sans, served by the Orvex language service,
// and typing, keys and taps sent to it the way the toolkit delivers them.
#pragma once

#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"
#include "gui/widgets/tooltip.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/frontend/autocomplete_data.h"
#include "script/frontend/orvex_lang_interface.h"
#include "script/frontend/tools/headless_editor.h"
#include "script/frontend/typekeywords.h"
#include "tests/gui/widgets/widget_fixture.h"

#include <memory>
#include <string>
#include <vector>

class EditorServicesTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    RegisterBuiltinTypeKeywords();
    RegisterEngineTypesDouble();
    editor = new THeadlessScriptEditor;
    editor->bounds = {10, 20, 800, 600};
    root->AppendChild(editor);
  }
  void TearDown() override {
    language.reset();
    WidgetTest::TearDown();
  }

  /// The text parsed, the caret at the first "|" (which is taken out), or at the end.
  void Open(std::string text) {
    const size_t mark = text.find('|');
    const uint64_t caret = mark == std::string::npos ? text.size() : mark;
    if (mark != std::string::npos) text.erase(mark, 1);
    language = std::make_unique<OrvexLangInterface>(editor, false, 0, false);
    editor->langInterface = language.get();
    editor->text = text;
    editor->RebuildLines();
    PlaceCaret(caret);
  }
  void PlaceCaret(uint64_t at) { editor->carets.front() = TextCursor{at, at, at, 0}; }
  /// Each character as the text input the toolkit sends; "\n" as Enter (13).
  void Type(const std::string& characters) {
    for (char c : characters) {
      Event event(kEventTextInput, nullptr);
      event.code = c == '\n' ? 13 : static_cast<unsigned char>(c);
      editor->HandleEvent(&event);
    }
  }
  /// A key pressed and released.
  void Press(int32_t code) {
    Event down(kEventKeyDown, nullptr);
    down.code = code;
    editor->HandleEvent(&down);
    Event up(kEventKeyUp, nullptr);
    up.code = code;
    editor->HandleEvent(&up);
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    if (const AutocompleteData* data = language->CompletionData())
      for (const CompletionEntry& entry : data->entries) rows.push_back(entry.text);
    return rows;
  }
  /// The selected row's text, "-" for none, "hidden" while the list is not shown.
  std::string Selected() const {
    if (!language->CompletionShown()) return "hidden";
    const int64_t row = language->CompletionList()->GetSelection();
    return row < 0 ? "-" : language->CompletionData()->entries[size_t(row)].text;
  }
  std::string TooltipText() const {
    const Tooltip* tooltip = language->SignatureTooltip();
    return tooltip && root->IsWindow(tooltip) ? tooltip->text : "";
  }
  uint64_t Caret() const { return editor->carets.front().caret; }

  THeadlessScriptEditor* editor = nullptr;  // owned by the root
  std::unique_ptr<OrvexLangInterface> language;
};
