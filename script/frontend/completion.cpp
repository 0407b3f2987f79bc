// The language service's reactions to typing: indentation of a new line and before a closing
// brace, the completion list of members and of names, and keeping the list and the signature
// tooltip in step with the caret.
#include "script/frontend/orvex_lang_interface.h"

#include "gui/base_container.h"
#include "gui/skin_services.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"
#include "gui/widgets/tooltip.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/frontend/autocomplete_data.h"
#include "script/frontend/completion_rows.h"

#include <algorithm>

namespace {

// ASCII ranges are compared directly, so the result does not depend on the locale and a letter
// outside ASCII does not open the list.
bool IsAsciiLetter(int32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(int32_t c) { return c >= '0' && c <= '9'; }

/// The typed letter, just before the caret, begins a word: "_w" and "2w" are no words' starts.
bool StartsWord(const TextBox& box) {
  // The typed letter is at caret - 1, so the byte that decides is at caret - 2. With the caret at
  // 1 the letter opens the text and there is no such byte to read.
  const uint64_t caret = std::min<uint64_t>(box.carets.front().selectionStart, box.text.size());
  if (caret < 2) return true;
  const char before = box.text[caret - 2];
  return !IsAsciiLetter(before) && !IsAsciiDigit(before) && before != '_';
}

}  // namespace

// OnChar calls this at the first typed character, and a non-null completionPopup_ marks it as
// done. The event filter captures this, so it must not be called after the service is gone.
void OrvexLangInterface::MakeWidgets() {
  completionData_ = new AutocompleteData(this);
  completionList_ = new ListBox(completionData_);
  completionPopup_ = new ScrollPane(completionList_);
  signatureTooltip_ = std::make_unique<Tooltip>();
  host_->SetEventFilter([this](Event* event) { return CompletionEventFilter(event); });
}

BaseContainer* OrvexLangInterface::Root() const { return host_ ? host_->TextPart().GetRoot() : nullptr; }

// The parent is cleared even when no container holds the popup, so a second call changes nothing.
// ShowList relies on this to take down an open list before showing it again.
void OrvexLangInterface::RemoveFromRoot(Component* popup) const {
  if (!popup) return;
  if (auto* root = dynamic_cast<BaseContainer*>(popup->GetParent())) root->Remove(popup);
  popup->SetParent(nullptr);
}

void OrvexLangInterface::HideCompletion() {
  RemoveFromRoot(completionPopup_);
  completionShown_ = false;
}

void OrvexLangInterface::HideSignature() {
  signatureToken_ = -1;
  RemoveFromRoot(signatureTooltip_.get());
}

// Looks up the character just typed, at selectionStart - 1. The result can be negative, which the
// callers test before they use it as an index.
int32_t OrvexLangInterface::TokenBeforeCaret() const {
  return TokenIndexAtOrAfter(int64_t(host_->TextPart().carets.front().selectionStart) - 1);
}

void OrvexLangInterface::OnChar(int32_t character) {
  if (!host_) return;
  if (!completionPopup_) MakeWidgets();
  const bool letter = IsAsciiLetter(character);
  // The old list goes before the switch runs, so a '.' typed while a list is open closes it and
  // then asks for the members of the new expression. Letters and digits keep the list open.
  if (completionShown_ && !letter && !IsAsciiDigit(character) && completionToken_ >= 0 &&
      size_t(completionToken_) < tokenRanges_.size())
    HideCompletion();
  switch (character) {
    case 13: IndentNewLine(); break;
    case ' ': case '.': ShowMemberList(character); break;
    case '(': case ',': ShowSignature(); break;
    case '}': OutdentClosingBrace(); break;
    default:
      if (letter && !completionShown_ && StartsWord(host_->TextPart())) ShowIdentifierList();
      break;
  }
}

void OrvexLangInterface::ShowMemberList(int32_t character) {
  insertPrefix_.clear();
  const int32_t token = TokenBeforeCaret();
  if (token < 0) return;
  // The member name is still to be typed, so the list is tied to the token that will follow the
  // '.' or the space. UpdateCompletion reads the typed name through this index.
  completionToken_ = token + 1;
  INode* node = size_t(token) < nodeAtToken_.size() ? nodeAtToken_[size_t(token)] : nullptr;
  if (!node) return;
  // The member name of an access stands for the whole access.
  if (INode* parent = ParentOf(node); node->kind == kStringNode && parent && parent->kind == kIndexNode) node = parent;
  if (node->kind == kSwitchNode) {
    INode* value = static_cast<SwitchNode*>(node)->value.get();
    if (value && (value->kind == kVarNode || value->kind == kIndexNode)) {
      node = value;
      // After "case " the values of an enum are offered with the enum's name in front.
      const bpType* valueType = value->GetType();
      // After a '.' the prefix stays empty. After a space, with an enum named Color, accepting the
      // row Red inserts "Color.Red".
      if (character == ' ' && valueType) insertPrefix_ = TypeNameById(valueType->nameId) + ".";
    }
  }
  const bpType* found = node->GetType();
  if (!found) return;
  bpType type = *found;
  // An access whose member is unfinished or unknown has no usable type, so the object before the
  // dot supplies the rows: for "unit." these are the members of unit.
  if (!type.enumDefinition && (!type.definition || type.kind == kVoidKind) && node->kind == kIndexNode) {
    const INode* object = static_cast<IndexNode*>(node)->object.get();
    if (const bpType* objectType = object ? object->GetType() : nullptr) type = *objectType;
  }
  CompletionRows rows;
  AppendTypeMemberRows(type, rows);
  SortCompletionRows(rows);
  completionData_->entries = std::move(rows);
  if (completionData_->entries.empty()) return;
  ShowList();
  completionMode_ = 1;
}

// Unlike ShowMemberList, this ties the list to the word being typed. The keyword rows are added
// unconditionally, so the list has rows even when the token has no node.
void OrvexLangInterface::ShowIdentifierList() {
  insertPrefix_.clear();
  const int32_t token = TokenBeforeCaret();
  if (token < 0) return;
  completionToken_ = token;
  INode* node = size_t(token) < nodeAtToken_.size() ? nodeAtToken_[size_t(token)] : nullptr;
  CompletionRows rows;
  CollectScopeEntries(node, [this](const INode* child) { return ParentOf(child); }, rows);
  AppendGlobalNameRows(*context_, rows);
  // In a class body between members the token belongs to a block: the class is the token before.
  const INode* owner = node;
  if (owner && owner->kind == kBlockNode && token >= 1) {
    const INode* before = nodeAtToken_[size_t(token) - 1];
    owner = before && before->kind == kClassDefNode ? before : nullptr;
  }
  if (owner && owner->kind == kClassDefNode) AppendOverrideRows(static_cast<const ClassDef&>(*owner), rows);
  SortCompletionRows(rows);
  completionData_->entries = std::move(rows);
  // The mode goes first: the selection below reads it.
  completionMode_ = 0;
  ShowList();
  UpdateCompletion();
}

void OrvexLangInterface::ShowList() {
  RemoveFromRoot(completionPopup_);
  if (BaseContainer* root = Root()) root->ShowWindow(completionPopup_);
  completionShown_ = true;
  completionList_->ClearSelection();
  completionList_->ToggleSelection(0, false);
  int x = 0, y = 0;
  CaretPopupPoint(&x, &y);
  const float scale = GetUiScale();
  // The entries must be filled by now, as the height comes from their count. The list gets the
  // height of all its rows while the pane around it stops at 400 scaled units: 30 rows of 20 at
  // scale 1, without padding, give a list 600 high in a pane 400 high.
  const float rowsHeight = float(completionData_->GetCount()) * float(completionList_->GetRowHeight()) +
                           completionList_->VerticalPadding();
  completionList_->bounds.height = rowsHeight;
  const int height = std::min(int(400 * scale), int(rowsHeight));
  completionPopup_->SetBounds(TFloatRect{float(x), float(y), float(int(500 * scale)), float(height)});
  completionPopup_->Layout();
  completionList_->InvalidateRows(-1);
}

void OrvexLangInterface::CaretPopupPoint(int* x, int* y) {
  TextBox& box = host_->TextPart();
  *x = 0;
  *y = 0;
  box.LocalToGlobal(x, y);
  const uint64_t caret = std::min<uint64_t>(box.carets.front().caret, box.text.size());
  const size_t row = box.RowAt(caret);
  const TextRow line = row < box.rows.size() ? box.rows[row] : TextRow{};
  *x += int(box.paddingLeft) + box.gutterWidth;
  // The offset within the row is unsigned, so a caret before line.start would wrap around to a
  // huge length. Without a font x stays at the left edge of the text.
  if (box.font && caret >= line.start)
    *x += box.font->GetPrefixWidth(box.text, int(line.start), int(line.length), int(caret - line.start));
  *y += box.LineHeight() * int(row + 1);
}

// Closes the tooltip and the list once the caret leaves the tokens they belong to, and otherwise
// selects the row that matches the typed text. The stored indices are checked again here because
// the token tables can change while a popup is open.
void OrvexLangInterface::UpdateCompletion() {
  if (!host_) return;
  const TextBox& box = host_->TextPart();
  const int64_t position = int64_t(box.carets.front().caret);
  // tokenRanges_ keeps two offsets per token, its first and its last byte. The caret may also
  // stand right behind the last byte: a token over bytes 10 to 12 holds the carets 10 to 13.
  auto holds = [this, position](int32_t first, int32_t last) {
    if (first < 0 || last < first || size_t(last) * 2 + 1 >= tokenRanges_.size()) return false;
    return tokenRanges_[size_t(first) * 2] <= position && position <= int64_t(tokenRanges_[size_t(last) * 2 + 1]) + 1;
  };
  if (signatureToken_ != -1) {
    if (signatureToken_ >= 0 && size_t(signatureToken_) * 2 < tokenRanges_.size()) {
      const INode* call = nodeAtToken_[size_t(signatureToken_)];
      if (!call || !holds(call->range.firstToken, call->range.lastToken)) HideSignature();
    } else {
      // The tokens changed under the tooltip: nothing of that call is left to show.
      HideSignature();
    }
  }
  if (!completionShown_) return;
  int32_t token = completionToken_;
  if (token < 0 || size_t(token) * 2 >= tokenRanges_.size()) {
    HideCompletion();
    return;
  }
  if (completionMode_ == 0) {
    if (!holds(token, token)) {
      HideCompletion();
      return;
    }
    const size_t start = size_t(tokenRanges_[size_t(token) * 2]);
    const size_t length = size_t(tokenRanges_[size_t(token) * 2 + 1]) - start + 1;
    SelectRowByTyped(start < box.text.size() ? box.text.substr(start, length) : std::string());
  } else if (completionMode_ == 1) {
    const INode* node = nodeAtToken_[size_t(token)];
    // A token that belongs to the switch itself is no member name, so the token before it becomes
    // the list's anchor and is the one tested against the caret.
    if (node && node->kind == kSwitchNode && size_t(token) + 1 < tokens_.size() && token >= 1) {
      completionToken_ = --token;
      node = nodeAtToken_[size_t(token)];
    }
    // A token without a node (the member name not written yet) leaves the list as it is.
    if (!holds(token, token))
      HideCompletion();
    else if (node && node->kind == kStringNode)
      SelectRowByTyped(static_cast<const StringNode*>(node)->text);
    else if (node && node->kind == kVarNode)
      SelectRowByTyped(static_cast<const VarNode*>(node)->name);
    else if (node)
      HideCompletion();
  }
}

// Picks the first row, in sorted order, that begins with the typed text. The match respects case
// although the sorting does not, so "ge" passes over "GetName". Without a match the selection
// stays where it was.
void OrvexLangInterface::SelectRowByTyped(const std::string& typed) {
  if (typed.empty()) {
    completionList_->Select(0);
    return;
  }
  const std::vector<CompletionEntry>& rows = completionData_->entries;
  for (size_t n = 0; n < rows.size(); ++n)
    if (rows[n].text.compare(0, typed.size(), typed) == 0 && rows[n].text.size() >= typed.size()) {
      completionList_->Select(int64_t(n));
      return;
    }
}

// Must follow the change of text and caret: the lines are rebuilt from the new text first, and the
// handlers run last so that they see them.
void OrvexLangInterface::FinishEdit() {
  TextBox& box = host_->TextPart();
  box.RebuildLines();
  box.RequestLayout();
  for (const auto& handler : box.changedHandlers)
    if (handler) handler();
}

// The line break is already in the text, so the line before the caret's sets the indentation: its
// leading blanks, plus 2 if the first other character is '{'. "  {" gives 2 + 2 = 4 spaces. A
// brace at the end of a longer line adds nothing, and a line of blanks ends the count at its own
// line break.
void OrvexLangInterface::IndentNewLine() {
  TextBox& box = host_->TextPart();
  TextCursor& cursor = box.carets.front();
  const uint64_t position = std::min<uint64_t>(cursor.caret, box.text.size());
  const size_t line = box.LineAt(position);
  if (line < 1 || line > box.lines.size()) return;
  int64_t count = 0;
  for (uint64_t at = box.lines[line - 1].start; at < box.text.size(); ++at) {
    const char c = box.text[at];
    if (c == ' ') {
      count += 1;
    } else if (c == '\t') {
      count += 2;
    } else {
      if (c == '{') count += 2;
      break;
    }
  }
  if (count >= 1) box.text.insert(position, size_t(count), ' ');
  box.FireTextChanged(int64_t(position), count);
  cursor.caret = cursor.selectionStart = cursor.selectionEnd = position + uint64_t(count);
  FinishEdit();
  box.ScrollToCaret();
}

// The '}' is at position - 1 and needs two spaces right before it. With the caret at 25, bytes 22
// and 23 go, the brace moves to 22 and the caret to 23.
void OrvexLangInterface::OutdentClosingBrace() {
  TextBox& box = host_->TextPart();
  TextCursor& cursor = box.carets.front();
  const uint64_t position = std::min<uint64_t>(cursor.caret, box.text.size());
  if (box.LineAt(position) < 1 || position < 4) return;
  if (box.text[position - 2] != ' ' || box.text[position - 3] != ' ') return;
  // A removal is announced before the text changes and with a negative count, while IndentNewLine
  // announces its insertion afterwards. AcceptSelectedRow keeps the same order.
  box.FireTextChanged(int64_t(position) - 3, -2);
  box.text.erase(position - 3, 2);
  cursor.caret = cursor.selectionStart = cursor.selectionEnd = position - 2;
  FinishEdit();
  box.ScrollToCaret();
}
