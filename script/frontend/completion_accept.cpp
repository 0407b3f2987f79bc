// The keys of the completion list, accepting a row (a whole method stub for override and
// implementation rows), and the call-signature tooltip.
#include "script/frontend/orvex_lang_interface.h"

#include "gui/base_container.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"
#include "gui/widgets/text_utf8.h"
#include "gui/widgets/tooltip.h"
#include "script/frontend/autocomplete_data.h"
#include "script/frontend/signature_text.h"

#include <algorithm>

namespace {

constexpr int32_t kEventKeyRepeat = kEventKeyDown + 1;

bool IsAsciiWordByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

/// Just after the nearest delimiter before the offset, or 0.
uint64_t WordStart(const std::string& text, uint64_t offset) {
  while (offset > 0 && !IsWordDelimiter(text[offset - 1])) --offset;
  return offset;
}

/// The blanks at the start of the line: 1 per space, 2 per tab.
size_t LineIndentation(const std::string& text, uint64_t start) {
  size_t count = 0;
  for (uint64_t at = start; at < text.size() && (text[at] == ' ' || text[at] == '\t'); ++at)
    count += text[at] == '\t' ? 2 : 1;
  return count;
}

/// The stub's first line, a body of the line's indentation, the caret mark on its middle line.
std::string MethodStub(const std::string& signature, size_t indentation, size_t* caretMark) {
  std::string stub = signature + "\n" + std::string(indentation, ' ') + "{\n" + std::string(indentation + 2, ' ');
  *caretMark = stub.size();
  return stub + "\n" + std::string(indentation, ' ') + "}";
}

}  // namespace

bool OrvexLangInterface::CompletionEventFilter(Event* event) {
  // Only keys count: a typed "I", "J", "<" or "$" carries the codes of Up, Down, Tab and Escape.
  const bool key = event->type == kEventKeyDown || event->type == kEventKeyRepeat || event->type == kEventKeyUp;
  if (!key || !completionShown_) return true;
  switch (event->code) {
    case kKeyUpArrow:
    case kKeyDownArrow:
      completionData_->suppressSelection = true;
      completionPopup_->HandleEvent(event);
      completionData_->suppressSelection = false;
      return false;
    case kKeyTab:
      if (event->type == kEventKeyUp) {
        AcceptSelectedRow();
        return false;
      }
      return event->type != kEventKeyDown;
    case kKeyEscape:
      HideCompletion();
      return false;
    default:
      return true;
  }
}

void OrvexLangInterface::AcceptSelectedRow() {
  const int64_t row = completionList_->GetSelection();
  // A press beside the rows leaves none selected: there is nothing to accept.
  if (row < 0 || size_t(row) >= completionData_->entries.size()) return;
  TextBox& box = host_->TextPart();
  TextCursor& cursor = box.carets.front();
  std::string& text = box.text;
  cursor.caret = std::min<uint64_t>(cursor.caret, text.size());
  cursor.selectionStart = std::min<uint64_t>(cursor.selectionStart, text.size());
  cursor.selectionEnd = std::min<uint64_t>(cursor.selectionEnd, text.size());

  const uint64_t typedEnd = cursor.selectionStart;
  if (typedEnd >= 1 && IsAsciiWordByte(text[typedEnd - 1])) {
    const uint64_t start = WordStart(text, typedEnd);
    if (start != typedEnd) {
      box.FireTextChanged(int64_t(start), int64_t(start) - int64_t(typedEnd));
      text.erase(start, typedEnd - start);
      cursor.caret = cursor.selectionStart = cursor.selectionEnd = start;
    }
  }

  CompletionEntry& entry = completionData_->entries[size_t(row)];
  size_t caretMark = std::string::npos;
  if (!entry.stub.empty()) {
    const size_t line = box.LineAt(cursor.caret);
    const size_t indentation = line >= 1 && line < box.lines.size() ? LineIndentation(text, box.lines[line].start) : 0;
    entry.text = MethodStub(entry.stub, indentation, &caretMark);
    entry.displayCache.clear();
    completionList_->InvalidateRows(row);
  }
  const std::string inserted = insertPrefix_ + entry.text;
  if (caretMark != std::string::npos) caretMark += insertPrefix_.size();
  insertPrefix_.clear();

  const uint64_t at = cursor.caret;
  text.insert(at, inserted);
  box.FireTextChanged(int64_t(at), int64_t(inserted.size()));
  cursor.caret = cursor.selectionStart = cursor.selectionEnd =
      at + (caretMark != std::string::npos ? caretMark : inserted.size());
  box.RebuildLines();
  for (const auto& handler : box.changedHandlers)
    if (handler) handler();
  HideCompletion();
}

void OrvexLangInterface::ShowSignature() {
  const int32_t token = TokenBeforeCaret();
  if (token < 0) return;
  signatureToken_ = token;
  const INode* node = size_t(token) < nodeAtToken_.size() ? nodeAtToken_[size_t(token)] : nullptr;
  if (!node) return;
  const std::string text = SignatureText(*node);
  if (text.empty()) {
    RemoveFromRoot(signatureTooltip_.get());
    return;
  }
  signatureTooltip_->SetText(text);
  int x = 0, y = 0;
  CaretPopupPoint(&x, &y);
  BaseContainer* root = Root();
  signatureTooltip_->SetParent(root);
  signatureTooltip_->SetBounds(TFloatRect{float(x), float(y), 0, 0});
  signatureTooltip_->Place();
  if (root) root->ShowWindow(signatureTooltip_.get());
}
