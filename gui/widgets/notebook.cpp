/*
 * Draws tabs, turns clicks on them into a selected index and shows the matching page under a bar.
 * A TabButton sorts each press into pin, close or click from hover flags that earlier mouse moves
 * have set. TabBar adds a click callback that records the button's index, while Notebook gives its
 * buttons another that sets selectedPage. The notebook draws its bar and feeds it events by hand,
 * then passes both on to the selected page, shifted by the bar's height. Pages are borrowed, and
 * their parent pointer ties them to the notebook.
 */
#include "gui/widgets/notebook.h"

#include "assets/fonts/freetypefont.h"
#include "gui/align_sizer.h"
#include "gui/skin.h"

#include <algorithm>

namespace {

constexpr uint32_t kIconColour = 0x555555;
constexpr uint32_t kIconHoverColour = 0x999999;

/// The parent's resolved background when the own style has none.
void InheritBackground(WidgetStyle& style, Component* parent) {
  // -1 means no background. Once a colour has been copied the style counts as having one, so later
  // calls return here; a parent that resolves to -1 is asked again at the next draw.
  if (style.background != -1 || !parent) return;
  if (auto* styled = dynamic_cast<StyledObject*>(parent)) style.background = styled->GetResolvedBackground();
}

}  // namespace

TabButton::TabButton(const std::string& caption, const char* styleClass, std::function<void()> click, int32_t indent)
    : Component(styleClass), WidgetStyle(this), caption(caption), indent(indent) {
  // An empty std::function throws when it is called, so it is not stored.
  if (click) clickCallbacks.push_back(std::move(click));
}

void TabButton::Draw() {
  const TFloatRect rect{DrawOffset.x, DrawOffset.y, bounds.width, bounds.height};
  const bool hot = IsHovered();
  DrawFace(true, hot, selected, rect);
  if (!font) return;
  // Without a background of its own, the tab tells the font the parent's resolved colour. If that
  // is -1 as well, the font keeps the colour it had.
  if (background == -1)
    if (auto* styled = dynamic_cast<StyledObject*>(parent); styled && styled->GetResolvedBackground() != -1)
      font->backgroundColour = static_cast<uint32_t>(styled->GetResolvedBackground());
  font->colour = GetTextColor(true, hot, selected);
  captionCache.Draw(font, caption, rect.x + paddingLeft, rect.y + paddingTop);
  if (!gSkin) return;
  // The icons start where their hover zones do: on a tab 100 wide the close icon is drawn at 87
  // and the pin at 76.
  if (closable)
    gSkin->DrawIcon(rect.x + rect.width - kCloseZone, rect.y + 5, "close_small.png",
                    closeHovered ? kIconHoverColour : kIconColour);
  if (pinnable)
    gSkin->DrawIcon(rect.x + rect.width - kPinZone, rect.y + 5, "pin_small.png", pinHovered ? kIconHoverColour : kIconColour);
}

void TabButton::CalcMinSize() {
  ApplyStyle();
  minSize = baseMinSize = {static_cast<float>(TextWidth(caption)) + HorizontalPadding(),
                           static_cast<float>(LineHeight()) + VerticalPadding()};
  // CalcMinSize runs again and again, and without the flag the margin would grow each time. While
  // the style is unresolved the flag stays false, so a later call adds the indent: 10 at a UI
  // scale of 1.5 adds 15.
  if (indentApplied || indent < 1 || !resolved) return;
  indentApplied = true;
  marginLeft += static_cast<float>(indent) * GetUiScale();
}

bool TabButton::HandleEvent(Event* event) {
  const auto x = static_cast<float>(event->x);
  switch (event->type) {
    case kEventMouseEnter: RequestLayout(); break;
    case kEventMouseLeave:
      RequestLayout();
      // No further move arrives once the mouse is outside, so the icons would otherwise stay
      // highlighted.
      pinHovered = closeHovered = false;
      break;
    case kEventLeftDown: {
      // A hover flag counts only if the tab has that icon. On a tab that is not closable, a press
      // in the close zone is therefore an ordinary click.
      const auto& callbacks = pinnable && pinHovered     ? pinCallbacks
                              : closable && closeHovered ? closeCallbacks
                                                         : clickCallbacks;
      // A callback may delete the tab (a close, say): run a copy.
      const std::vector<std::function<void()>> calls = callbacks;
      // Neither this loop nor the return after it touches a member, so the tab may be gone by
      // then.
      for (const auto& call : calls) call();
      break;
    }
    case kEventMouseMove:
      // For a width of 100, x above 87 is the close zone and 77 to 86 the pin zone. Exactly 87
      // belongs to neither, so a press there is a click.
      closeHovered = x > bounds.width - kCloseZone;
      pinHovered = x > bounds.width - kPinZone && x < bounds.width - kCloseZone;
      break;
    default: break;
  }
  return true;
}

TabBar::TabBar(bool vertical, const char* styleClass, const char* tabStyle)
    : Container(styleClass), WidgetStyle(this), tabStyle(tabStyle), vertical(vertical) {
  // Only the thickness across the bar is preset; the length is left to the owner's layout.
  if (vertical)
    baseMinSize.width = minSize.width = kThickness;
  else
    baseMinSize.height = minSize.height = kThickness;
  SetSizer(new AlignSizer(vertical ? AlignSizer::kVertical : AlignSizer::kHorizontal));
}

void TabBar::AddButton(TabButton* button) {
  // Read before the button is added, so the first one gets 0. The callback goes behind those the
  // button already has, which therefore run before selected changes.
  const auto index = static_cast<int32_t>(children.size());
  button->clickCallbacks.push_back([this, index] { selected = index; });
  sizer->Add(button, index, 0);
  sizer->Layout();
}

void TabBar::AddTrailing(Component* widget) {
  if (!widget) return;
  // AlignSizer::Add ignores both numbers: the widget simply follows whatever has been added so
  // far.
  sizer->Add(widget, static_cast<int32_t>(children.size()) + 100, 1);
  sizer->Layout();
}

void TabBar::Draw() {
  DrawFace(true, false, false, {DrawOffset.x, DrawOffset.y, bounds.width, bounds.height});
  InheritBackground(*this, parent);
  Container::Draw();
}

void TabBar::CalcMinSize() {
  // An empty bar keeps the thickness set in the constructor.
  if (children.empty()) return;
  float widest = 0;
  for (Component* child : children) {
    child->CalcMinSize();
    if (child->minSize.width != kSizeNotSet) widest = std::max(widest, child->minSize.width);
  }
  // A minimum set by the owner stands, as for every container.
  if (minSizeSet) return;
  // The first child's margins stand for those of the whole row or column; a child without a
  // WidgetStyle counts as having none. In a horizontal bar, a first child 18 high with margins 2
  // and 3 gives a height of 23 and leaves the width unset.
  const auto* first = dynamic_cast<const WidgetStyle*>(children.front());
  if (vertical) {
    minSize = {widest + (first ? first->marginLeft + first->marginRight : 0), kSizeNotSet};
  } else {
    const float height = children.front()->minSize.height == kSizeNotSet ? 0 : children.front()->minSize.height;
    minSize = {kSizeNotSet, height + (first ? first->marginTop + first->marginBottom : 0)};
  }
}

Notebook::Notebook() : Container("notebook") {}

Notebook::~Notebook() {
  // A page may outlive the notebook, and its own deletion must not call back into a dead parent. A
  // page that has since been given another parent is left alone.
  for (Container* page : pages)
    if (page->parent == this) page->parent = nullptr;
}

Container* Notebook::SelectedPage() const {
  return selectedPage >= 0 && static_cast<size_t>(selectedPage) < pages.size() ? pages[static_cast<size_t>(selectedPage)]
                                                                               : nullptr;
}

void Notebook::AddTab(const std::string& name, Container* page) {
  const auto index = static_cast<int32_t>(bar.children.size());
  bar.AddButton(new TabButton(name, bar.tabStyle.c_str(), [this, index] { selectedPage = index; }, 0));
  if (!page) return;
  // As its parent the notebook hears of the page's deletion; it never becomes a child.
  page->parent = this;
  page->bounds.x = 0;
  page->bounds.y = kBarHeight;
  // Sized at once, so the page fits before the next Layout: a notebook 300 high leaves it 275.
  page->SetSize(static_cast<int>(bounds.width), static_cast<int>(bounds.height - kBarHeight));
  pages.push_back(page);
}

void Notebook::OnChildRemoved(Component* child) {
  Container::OnChildRemoved(child);
  // Only the pointer is compared, as the child may be in the middle of its destruction. A
  // component that is no page changes nothing.
  pages.erase(std::remove(pages.begin(), pages.end(), child), pages.end());
}

void Notebook::Layout() {
  bar.Container::SetSize(static_cast<int>(bounds.width), static_cast<int>(kBarHeight));
  for (Container* page : pages) page->SetSize(static_cast<int>(bounds.width), static_cast<int>(bounds.height - kBarHeight));
}

void Notebook::Draw() {
  bar.DrawFace(true, false, false, {DrawOffset.x, DrawOffset.y, bar.bounds.width, bar.bounds.height});
  // The bar takes its colour from the notebook's parent, which is why its drawing steps are
  // spelled out here instead of calling TabBar::Draw.
  InheritBackground(bar, parent);
  bar.Container::Draw();
  Container* page = SelectedPage();
  if (!page) return;
  // DrawOffset is shared by all drawing, so the shift must be undone after the page.
  DrawOffset.y += kBarHeight;
  page->Draw();
  DrawOffset.y -= kBarHeight;
}

bool Notebook::HandleEvent(Event* event) {
  // The bar comes first and its answer is dropped. If a tab's click callback changes selectedPage
  // here, the page chosen below is already the new one and hears the same event, with a negative
  // y: 10 becomes -15.
  bar.Container::HandleEvent(event);
  Container* page = SelectedPage();
  if (!page) return false;
  // The page is drawn under the bar: it hears the event in its own coordinates.
  event->y -= static_cast<int32_t>(kBarHeight);
  const bool handled = page->HandleEvent(event);
  // The event belongs to the caller, who must get it back with its old y.
  event->y += static_cast<int32_t>(kBarHeight);
  return handled;
}
