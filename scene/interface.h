// TGInterface: a running interface, a panel of buttons through which the player chooses
// commands and items. Its entity is the parent of its buttons' and items' entities; it shows
// the items in its placeholders with scrolling, keeps the active command, fades, hit-tests
// and draws itself. THInterface also follows its data object's changes.
#pragma once

#include "base/geometry.h"
#include "base/polygon.h"
#include "data/eventhandler.h"
#include "data/game/game_interfaces.h"
#include "data/qelobjref.h"
#include "scene/entity_owner.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class TButton;
class TItem;
class TPictureIO;
class TComponentBehaviour;
struct TInterfaceContext;

class TGInterface : public TQelObjRef, public TEntityOwner {
public:
  TGInterface(const TInterfaceContext& context, const TQelObjRef& interface);
  ~TGInterface() override;

  /// The behaviours of the interface's components, then those of its action areas.
  void LoadComponents();

  bool IsVisible() const { return shown_; }
  int32_t GetWidth() const { return area_.width; }
  int32_t GetHeight() const { return area_.height; }
  const TPoint& GetPosition() const { return position_; }
  void SetPosition(const TPoint& position) { position_ = position; }
  float GetOpacity() const { return opacity_; }
  /// Inside the area and the border, in screen coordinates; false while hidden.
  bool ContainsPoint(const TPoint& point) const;
  /// The entity under the screen point (a placeholder stands for the item it shows), or
  /// kNoEntity.
  EntityId HitTest(const TPoint& point);
  /// The entity of the button, else of the item, with that data object; kNoEntity for none.
  EntityId FindButtonEntity(const TQuenvalineObject* object) const;
  /// The placeholder that shows the item, or kNoEntity.
  EntityId FindPlaceholderForItem(EntityId item) const;

  void UpdateShown();
  void Refresh(bool notify);
  void UpdateScroll();
  /// Reuses the items of objects it shows already and keeps the scroll position in range.
  void SetItems(const TQelObjList& items);
  void SetActiveCommand(const TQelObjRef& command, bool notify);
  /// Fades the buttons and items to percent over ms (at once for 0).
  void SetVisibility(int32_t percent, int32_t ms);
  void UpdateFade();
  void SetBorder(const TPointList& points);
  void Draw();
  void HideAll();
  /// Brings the interface back in step after the game state was replaced.
  void Restore();

  /// The fade clock in milliseconds; GetTicks unless a test sets its own.
  void SetClock(std::function<uint64_t()> clock);

  // In the order of the data objects (all buttons) or by kind.
  const std::vector<std::unique_ptr<TButton>>& GetButtons() const { return buttons_; }
  const std::vector<TButton*>& GetPlaceholders() const { return placeholders_; }
  const std::vector<TButton*>& GetCommandButtons() const { return commandButtons_; }
  const std::vector<TButton*>& GetActionAreas() const { return actionAreas_; }
  TButton* GetScrollUp() const { return scrollUp_; }
  /// The script behaviours of the interface's own components.
  const std::vector<std::unique_ptr<TComponentBehaviour>>& GetBehaviours() const { return behaviours_; }
  /// Scripts attach and remove behaviours here.
  std::vector<std::unique_ptr<TComponentBehaviour>>& GetBehaviours() { return behaviours_; }
  TButton* GetScrollDown() const { return scrollDown_; }
  TButton* GetActiveCommandButton() const { return activeCommand_; }
  const std::vector<std::unique_ptr<TItem>>& GetItems() const { return items_; }
  int32_t GetShownPlaceholderCount() const { return shownPlaceholders_; }
  /// InterfaceItemsScrollPosition: the index of the first item shown.
  int32_t ScrollPosition() const;

  static void OnFixedUpdate(TGInterface& interface, void*);
  static void OnUpdate(TGInterface& interface, void* value);

protected:
  /// Follows a change of the InterfaceButtons list: removed buttons go, new ones are made.
  void UpdateButtonList();
  void ShowCommandPictures();

  const TInterfaceContext& context_;  // the game control's

private:
  using TKeyIndex = std::map<std::pair<int32_t, int32_t>, int32_t>;

  TButton* AddButton(const TQelObjRef& object);
  void FileButton(TButton* button);
  void ForgetButton(const TButton* button);
  void RebuildButtonIndex();
  void RebuildItemIndex();
  int64_t FadeTime() const;

  std::vector<std::unique_ptr<TComponentBehaviour>> behaviours_;
  bool shown_ = false;
  float opacity_ = 1.0f;
  float fadeStart_ = 1.0f;
  float fadeTarget_ = 1.0f;
  int32_t fadeDuration_ = 0;
  TRect area_;
  std::unique_ptr<TPictureIO> background_;
  std::vector<TButton*> actionAreas_;
  std::vector<TButton*> commandButtons_;
  std::vector<std::unique_ptr<TItem>> items_;
  TButton* scrollUp_ = nullptr;
  TButton* scrollDown_ = nullptr;
  std::vector<TButton*> placeholders_;
  std::vector<std::unique_ptr<TButton>> buttons_;
  TKeyIndex buttonIndex_;
  TKeyIndex itemIndex_;
  TButton* activeCommand_ = nullptr;
  int32_t shownPlaceholders_ = 0;
  TPolygonList border_;
  TPoint position_;
  std::function<uint64_t()> clock_;
  uint64_t fadeStartTime_ = 0;
};

class THInterface : public TGInterface, public TEventHandlerInterface {
public:
  THInterface(const TInterfaceContext& context, const TQelObjRef& interface);
  ~THInterface() override;

  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override;
};
