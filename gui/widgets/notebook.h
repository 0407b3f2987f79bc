// Tabs: the tab button with its pin and close icons, the bar that lays tabs out in a row or a
// column and remembers the last one clicked, and the notebook that shows one page under a bar.
#pragma once

#include "gui/container.h"
#include "gui/text_cache.h"
#include "gui/widgets/widget_style.h"

#include <functional>
#include <string>
#include <vector>

class TabButton : public Component, public WidgetStyle {
public:
  /// From the right end: the close icon's zone, then the pin icon's.
  static constexpr float kCloseZone = 13;
  static constexpr float kPinZone = 24;

  TabButton(const std::string& caption, const char* styleClass, std::function<void()> click, int32_t indent);

  /// Always handled; registered handlers never run.
  bool HandleEvent(Event* event) override;
  void Draw() override;
  /// Grows the left margin by the indent once.
  void CalcMinSize() override;

  void SetPinnable(bool on) { pinnable = on; }
  void SetClosable(bool on) { closable = on; }

  std::string caption;
  bool selected = false;
  TextCache captionCache;
  int32_t indent = 0;
  bool pinnable = false;
  bool closable = false;
  bool pinHovered = false;
  bool closeHovered = false;
  bool indentApplied = false;
  std::vector<std::function<void()>> clickCallbacks;
  std::vector<std::function<void()>> pinCallbacks;
  std::vector<std::function<void()>> closeCallbacks;
};

class TabBar : public Container, public WidgetStyle {
public:
  static constexpr float kThickness = 23;

  TabBar(bool vertical, const char* styleClass, const char* tabStyle);

  void Draw() override;
  void CalcMinSize() override;

  /// Clicking the button makes its index (the children before it) the selected one.
  void AddButton(TabButton* button);
  /// After the tabs; null adds nothing.
  void AddTrailing(Component* widget);

  int32_t selected = 0;
  std::string tabStyle;
  bool vertical;
};

class Notebook : public Container {
public:
  static constexpr float kBarHeight = 25;

  Notebook();
  /// The pages are not deleted: they only forget the notebook.
  ~Notebook() override;

  bool HandleEvent(Event* event) override;
  void Draw() override;
  void Layout() override;
  /// A page that is deleted leaves the notebook.
  void OnChildRemoved(Component* child) override;

  /// Not owned; shown under the bar while its tab is the selected one.
  void AddTab(const std::string& name, Container* page);
  void SetSelection(int32_t index) { selectedPage = index; }
  Container* SelectedPage() const;

  TabBar bar{false, "notebookTab", "notebookButton"};
  int32_t selectedPage = 0;
  std::vector<Container*> pages;
};
