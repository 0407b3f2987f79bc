// The Animations page, which previews the selected running animation's current frame with its
// description, and the Textures page, which shows the selected texture atlas page with its fill.
#include "devtools/console/window/console_window.h"

#include "actions/animation/animation_console.h"
#include "actions/animation/running_animations.h"
#include "devtools/console/console_host.h"
#include "devtools/console/window/overrideable_component.h"
#include "graphics/atlas.h"
#include "graphics/atlaspageview.h"
#include "graphics/renderer.h"
#include "gui/align_sizer.h"
#include "gui/base_container.h"
#include "gui/widgets/label.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kListWidth = 200;
constexpr uint32_t kPreviewColour = 0xFF0000;
constexpr float kPreviewAlpha = 0.6f;

// Row i is the running animation i: the draw callback uses the selected row as an index into the
// same listing, so the order must not be changed here.
std::vector<std::string> AnimationNames(TRunningAnimations* animations) {
  std::vector<std::string> names;
  for (const TGAnimation* animation : ListAnimations(animations)) names.emplace_back(animation->GetDataObject().GetName().CStr());
  return names;
}

// Row i reads i, so the selected row is also the atlas page to draw; three pages give "0", "1" and
// "2".
std::vector<std::string> PageNumbers() {
  std::vector<std::string> numbers;
  for (int i = 0, count = GetAtlasPageCount(); i < count; ++i) numbers.push_back(std::to_string(i));
  return numbers;
}

// The preview beside its list and above its label; the selection cell lives as long as the
// preview, which frees it.
struct TPreviewPage {
  // Builds the widgets into the page's sizer and keeps plain pointers to them. The struct is a
  // local of the page functions and ends with them, so callbacks must copy the pointers they need
  // and not refer to the struct.
  TPreviewPage(Container& page, const std::vector<std::string>& rows, const char* labelText) {
    auto* root = static_cast<AlignSizer*>(page.GetSizer());
    provider = new StringVecDataProvider;
    provider->items = rows;
    auto* pane = new ScrollPane(new ListBox(provider));
    pane->SetMinSize(kListWidth, kSizeNotSet);
    root->Add(pane, -1, 0);
    auto* column = new AlignSizer(AlignSizer::kVertical);
    root->AddSizer(column, -1, 0);
    preview = new OverrideableComponent;
    label = new Label(labelText);
    column->Add(preview, -1, 0);
    column->Add(label, -1, 0);
    // -1 means no row is selected. The cell is on the heap because the callbacks that share it run
    // after this struct is gone.
    selection = new int(-1);
    provider->selectionCallbacks.push_back([cell = selection](int row) { *cell = row; });
    preview->eventOverride = [](Event*) {};
    // The list's selection callback and the preview's drawing both use this cell, so neither may
    // run after the preview is destroyed.
    preview->destroyOverride = [cell = selection] { delete cell; };
  }

  StringVecDataProvider* provider = nullptr;
  OverrideableComponent* preview = nullptr;
  Label* label = nullptr;
  int* selection = nullptr;
};

// The casts drop the fraction, toward zero: an offset of (12.7, 40.2) gives (12, 40).
TPoint DrawPosition() { return {static_cast<int>(DrawOffset.x), static_cast<int>(DrawOffset.y)}; }

// Ends the preview's clipped drawing; the label's new text takes its room.
void EndPreview(OverrideableComponent& preview, Label& label) {
  // Undoes the PushClip at the start of the draw callback. Each draw callback has to end here on
  // all its paths, or the clip would stay in force for what is drawn next.
  if (BaseContainer* root = preview.GetRoot()) root->PopClipRect();
  if (Component* parent = label.GetParent()) parent->Layout();
}

// Rows replaced only when they changed, so that the list keeps its text caches.
void ShowRows(StringVecDataProvider& provider, std::vector<std::string> rows) {
  // The comparison is by text: an animation that gives way to another of the same name leaves the
  // rows as they are.
  if (rows != provider.items) provider.SetItems(std::move(rows));
}

}  // namespace

void TConsoleGUI::ShowAnimationsPage() {
  Container* page = BeginPage(9, AlignSizer::kHorizontal);
  // Room for the seven lines of a description.
  TConsoleWindowHost& host = host_;
  TPreviewPage parts(*page, AnimationNames(host.GetAnimations()), "\n\n\n\n\n\n");
  OverrideableComponent* preview = parts.preview;
  Label* label = parts.label;
  int* cell = parts.selection;
  // Copies the widget pointers and refers only to the host, which has to outlive the page.
  preview->drawOverride = [preview, label, cell, &host] {
    preview->PushClip();
    const std::vector<TGAnimation*>& running = ListAnimations(host.GetAnimations());
    const int count = static_cast<int>(running.size());
    // Animations end while the page is open. With row 4 selected and three still running the cell
    // becomes 2; with none running it becomes -1, no selection.
    if (*cell >= count) *cell = count - 1;
    std::vector<TString> lines;
    DrawAnimationPreview(running, *cell, DrawPosition(), kPreviewColour, lines, true, kPreviewAlpha);
    std::string text;
    for (const TString& line : lines) text += ToUTF8(line) + "\n";
    label->SetText(text);
    EndPreview(*preview, *label);
  };
  StringVecDataProvider* rows = parts.provider;
  ShowPage(page, [rows, &host] { ShowRows(*rows, AnimationNames(host.GetAnimations())); });
}

void TConsoleGUI::ShowTexturesPage() {
  Container* page = BeginPage(10, AlignSizer::kHorizontal);
  TPreviewPage parts(*page, PageNumbers(), "\n");
  OverrideableComponent* preview = parts.preview;
  Label* label = parts.label;
  int* cell = parts.selection;
  TConsoleWindowHost& host = host_;
  preview->drawOverride = [&host, preview, label, cell] {
    preview->PushClip();
    TString summary;
    const TPoint at = DrawPosition();
    const TPoint mouse = host.GetLastMousePosition();
    const TFloatPoint position{static_cast<float>(at.x), static_cast<float>(at.y)};
    const TFloatPoint highlighted{static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
    // Without a renderer, or when the call returns false, the label keeps its earlier text. The
    // function must not return early here, as EndPreview still has to take the clip off.
    if (gRenderer && DrawAtlasPageInfo(*gRenderer, *cell, position, kPreviewColour, summary, highlighted, kPreviewAlpha, 1.0f))
      label->SetText(ToUTF8(summary));
    EndPreview(*preview, *label);
  };
  StringVecDataProvider* rows = parts.provider;
  ShowPage(page, [rows] { ShowRows(*rows, PageNumbers()); });
}
