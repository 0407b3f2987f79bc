// The running interface: construction, buttons by kind, items in placeholders, scrolling, the
// active command, fades, hit tests and the data object's changes.
#include "scene/interface.h"

#include "assets/pictures/pictureio.h"
#include "base/clock.h"
#include "base/log.h"
#include "data/game/game_fields.h"
#include "data/game/game_interfaces.h"
#include "data/game/game_tables.h"
#include "ecs/draw_pass.h"
#include "ecs/entity_helpers.h"
#include "ecs/entity_registry.h"
#include "ecs/entity_update.h"
#include "ecs/entity_view.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/behaviour_components.h"
#include "scene/component_context.h"
#include "scene/button.h"
#include "scene/interface_services.h"
#include "scene/item.h"
#include "scene/objects/object_host.h"
#include "scene/scene_host.h"

#include <algorithm>
#include <cmath>

namespace {

/// The nearest whole percent: 0.8 is 80, where a cut would give 79.
int32_t PercentOf(float opacity) { return static_cast<int32_t>(std::lround(opacity * 100.0f)); }

// Both parts are needed because lookups mix objects of different tables: object 5 of one table and
// object 5 of another are different keys.
std::pair<int32_t, int32_t> KeyOf(const TQuenvalineObject* object) {
  return {object->GetKey().objectId, object->GetKey().tableId};
}

// These are the same two kinds that FileButton puts in commandButtons_.
bool IsCommandType(int32_t type) { return type == eButtonCommand || type == eButtonCommandInGroup; }

/// Sets the registry's current parent for a scope, then puts the one before back.
class TCurrentParent {
public:
  // Entities created while this object lives get the given parent. The previous parent is
  // remembered, so scopes can nest.
  TCurrentParent(TEntityRegistry& registry, EntityId parent) : registry_(registry), previous_(registry.GetCurrentParent()) {
    registry_.SetCurrentParent(parent);
  }
  ~TCurrentParent() { registry_.SetCurrentParent(previous_); }
  // A copy would put the previous parent back a second time, possibly after another scope has set
  // its own.
  TCurrentParent(const TCurrentParent&) = delete;
  TCurrentParent& operator=(const TCurrentParent&) = delete;

private:
  TEntityRegistry& registry_;
  EntityId previous_;
};

// An entity without EParent is left alone.
void SetZ(TEntityRegistry& registry, EntityId entity, float z) {
  if (EParent* parent = registry.Get<EParent>(entity)) parent->z = z;
}

}  // namespace

// Builds from the data object outwards: the active command is settled first, then the buttons are
// made and filed by kind, then the index and pictures follow. The last Refresh needs all of these,
// since it evaluates button conditions and may move on to another command.
TGInterface::TGInterface(const TInterfaceContext& context, const TQelObjRef& interface)
    : TQelObjRef(interface),
      TEntityOwner(context.components.registry),
      context_(context), background_(std::make_unique<TPictureIO>()), clock_(GetTicks) {
  fadeStartTime_ = clock_();
  registry_.Emplace<RTransform>(entity_);
  registry_.Emplace<TGInterface*>(entity_, this);
  RegisterEntityEventHandler<TGInterface, PhysicsStepEvent, &TGInterface::OnFixedUpdate>(registry_);
  RegisterEntityEventHandler<TGInterface, AuxiliaryEvent, &TGInterface::OnUpdate>(registry_);
  SubscribeEvents(ReceiverTypeId<TGInterface>());
  UpdateShown();

  TQelObjList objects;
  GetSortedLinkList(fInterfaceButtons, objects);
  TQuenvalineObject* standard = GetLink(fInterfaceStandardCommand).Get();
  // Without a standard command in the data, the first command button in sorted order takes its
  // place. With no command button either, the active command stays as it was.
  if (!standard) {
    auto command = std::find_if(objects.begin(), objects.end(),
                                [](TQuenvalineObject* b) { return IsCommandType(b->GetInt(fButtonType)); });
    standard = command == objects.end() ? nullptr : *command;
  }
  if (standard && !(GetLink(fInterfaceActiveCommand) == standard)) Get()->SetLink(fInterfaceActiveCommand, standard->GetKey(), false);

  *background_ = GetSprite(fInterfaceSprite);
  TPointList border;
  GetPointList(fInterfaceBorder, border);
  SetBorder(border);

  const int32_t n = GetListCount(fInterfaceButtons);
  {
    // The scope makes this interface the parent of each button entity; HitTest later accepts only
    // entities with that parent.
    TCurrentParent parent(registry_, entity_);
    int32_t k = 0;
    for (TQuenvalineObject* object : objects) {
      TButton* button = AddButton(TQelObjRef(object));
      FileButton(button);
      // The first button gets the highest z. With three buttons the values are 2, 1 and 0, whole
      // steps that leave room for an item at a half step above its placeholder.
      SetZ(registry_, button->GetEntity(), static_cast<float>(n - 1 - k++));
    }
  }
  RebuildButtonIndex();
  ShowCommandPictures();
  Refresh(true);
}

TGInterface::~TGInterface() {
  // Behaviours end first, while the entity, buttons and items they may refer to still exist.
  EndBehaviours(behaviours_);
  DestroyOwnEntity();
  buttons_.clear();
  items_.clear();
}

TButton* TGInterface::AddButton(const TQelObjRef& object) {
  // The button lives on the heap, so the returned pointer stays valid when buttons_ grows or is
  // sorted. It ends when the button is erased, which is why ForgetButton must run before that.
  buttons_.push_back(std::make_unique<TButton>(context_.components, object, this));
  return buttons_.back().get();
}

// The lists and scroll pointers filled here do not own the buttons; buttons_ does. If several
// scroll buttons of one direction exist, the last one filed is used.
void TGInterface::FileButton(TButton* button) {
  switch (button->GetInt(fButtonType)) {
    case eButtonPlaceholder:
      placeholders_.push_back(button);
      // HitTest recognises placeholders by this component and not by the button type.
      registry_.Emplace<EPlaceholder>(button->GetEntity());
      break;
    case eButtonScrollUp:
      scrollUp_ = button;
      break;
    case eButtonScrollDown:
      scrollDown_ = button;
      break;
    case eButtonCommand:
    case eButtonCommandInGroup:
      commandButtons_.push_back(button);
      break;
    case eButtonActionArea:
      actionAreas_.push_back(button);
      break;
    default:
      break;
  }
}

// Removes each non-owning pointer to the button. Call it while the button still exists, before it
// is erased from buttons_.
void TGInterface::ForgetButton(const TButton* button) {
  for (std::vector<TButton*>* list : {&placeholders_, &commandButtons_, &actionAreas_})
    list->erase(std::remove(list->begin(), list->end(), button), list->end());
  if (scrollUp_ == button) scrollUp_ = nullptr;
  if (scrollDown_ == button) scrollDown_ = nullptr;
  if (activeCommand_ == button) activeCommand_ = nullptr;
}

// The index stores positions in buttons_, so erasing or sorting makes it stale and it must be
// rebuilt. Buttons whose object is gone are left out, as they have no key.
void TGInterface::RebuildButtonIndex() {
  buttonIndex_.clear();
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (!buttons_[i]->IsNull()) buttonIndex_[KeyOf(buttons_[i]->Get())] = static_cast<int32_t>(i);
}

// Must follow each replacement of items_, because positions are stored. If an object is listed
// twice, its later item is the one found.
void TGInterface::RebuildItemIndex() {
  itemIndex_.clear();
  for (size_t i = 0; i < items_.size(); ++i) itemIndex_[KeyOf(items_[i]->Get())] = static_cast<int32_t>(i);
}

// Takes the active command from the data object and writes nothing back, unlike SetActiveCommand.
// If no button matches, activeCommand_ keeps its earlier value.
void TGInterface::ShowCommandPictures() {
  const TQelObjRef active = GetLink(fInterfaceActiveCommand);
  for (TButton* button : commandButtons_) {
    const bool isActive = !active.IsNull() && active == button->Get();
    button->SetSpriteActive(isActive);
    if (isActive) activeCommand_ = button;
  }
}

void TGInterface::LoadComponents() {
  LoadBehaviourComponents(context_.components, *this, fInterfaceComponents, entity_, kInterfaceBehaviour,
                          behaviours_);
  for (TButton* area : actionAreas_) area->LoadComponents(context_.components);
}

bool TGInterface::ContainsPoint(const TPoint& point) const {
  if (!shown_) return false;
  // Area and border are relative to the interface's position: with the interface at (100, 50), the
  // screen point (130, 60) is tested as (30, 10).
  const TPoint local(point.x - position_.x, point.y - position_.y);
  // An empty border puts no further limit on the rectangle.
  return area_.Contains(local) && (border_.IsEmpty() || border_.Contains(local));
}

// Where several children lie under the point, the one the view visits last wins, because each
// match overwrites the result.
EntityId TGInterface::HitTest(const TPoint& point) {
  if (!shown_) return kNoEntity;
  const int32_t itemCount = static_cast<int32_t>(items_.size());
  // Index of the item in the last shown placeholder. At scroll position 2 with 4 placeholders
  // shown it starts at 5 and goes down to 2, so the view has to deliver placeholders from last to
  // first.
  int32_t counter = ScrollPosition() + shownPlaceholders_ - 1;
  EntityId result = kNoEntity;
  registry_.View<EParent, EActive, EInteractionArea, RTransform>().Each(
      [&](EntityId entity, EParent& parent, EActive&, EInteractionArea& area, RTransform& transform) {
        if (parent.parent != entity_) return;
        // The third component 1 makes the inverse matrix apply its translation too, which takes
        // the screen point into the child's own coordinates.
        const TVector3 local = transform.inverse.Transform(
            TVector3{static_cast<float>(point.x), static_cast<float>(point.y), 1.0f});
        const TPoint p(static_cast<int>(local.x), static_cast<int>(local.y));
        const bool placeholder = registry_.Has<EPlaceholder>(entity);
        if (area.bounds.Contains(p) && area.polygons && area.polygons->Contains(p)) {
          // A placeholder beyond the end of the items is empty and answers with its own entity.
          result = placeholder && counter >= 0 && counter < itemCount ? items_[counter]->GetEntity() : entity;
        }
        // Counts down for each active placeholder, hit or not; otherwise the later ones would be
        // paired with the wrong items.
        if (placeholder) --counter;
      });
  return result;
}

EntityId TGInterface::FindButtonEntity(const TQuenvalineObject* object) const {
  if (!object) return kNoEntity;
  // Buttons are looked up before items, so a button wins if both have the key.
  if (auto it = buttonIndex_.find(KeyOf(object)); it != buttonIndex_.end()) return buttons_[it->second]->GetEntity();
  if (auto it = itemIndex_.find(KeyOf(object)); it != itemIndex_.end()) return items_[it->second]->GetEntity();
  return kNoEntity;
}

EntityId TGInterface::FindPlaceholderForItem(EntityId item) const {
  // The first active placeholder shows the item at the scroll position. The lower bound of 0 keeps
  // a negative position from turning into a huge unsigned index.
  size_t counter = static_cast<size_t>(std::max(ScrollPosition(), 0));
  for (TButton* placeholder : placeholders_) {
    // An inactive placeholder shows no item, so it must not advance the counter.
    if (!placeholder->IsActive()) continue;
    if (counter < items_.size() && items_[counter]->GetEntity() == item) return placeholder->GetEntity();
    ++counter;
  }
  return kNoEntity;
}

int32_t TGInterface::ScrollPosition() const { return GetInt(fInterfaceItemsScrollPosition); }

void TGInterface::UpdateShown() {
  const bool visible = GetBool(fInterfaceVisible);
  // Only a real change goes on, so calling this repeatedly costs nothing and does not refresh
  // again.
  if (visible == shown_) return;
  shown_ = visible;
  if (shown_) {
    Refresh(true);
    return;
  }
  for (std::unique_ptr<TButton>& button : buttons_) button->SetActive(false);
  for (std::unique_ptr<TItem>& item : items_) item->SetActive(false, false);
}

// Evaluates conditions first, because the number of active placeholders decides the scroll range
// that UpdateScroll works with. With notify, the hover target is looked up again at the end, since
// entities under a resting cursor may have appeared or gone.
void TGInterface::Refresh(bool notify) {
  background_->ReadSize();
  area_ = TRect(0, 0, background_->GetWidth(), background_->GetHeight());
  shownPlaceholders_ = 0;
  for (std::unique_ptr<TButton>& button : buttons_) {
    if (button->IsNull()) {
      button->SetActive(false);
      continue;
    }
    // The scroll buttons are left to UpdateScroll, which also checks whether there is anything to
    // scroll to.
    if (button.get() != scrollUp_ && button.get() != scrollDown_) button->SetActive(button->EvaluateCondition());
    if (button->GetInt(fButtonType) == eButtonPlaceholder && button->IsActive()) ++shownPlaceholders_;
  }
  // The active command's button was switched off by its condition, so another command has to be
  // chosen.
  if (activeCommand_ && !activeCommand_->IsActive()) {
    SelectNextCommandButton(*this);
    // While the interface is being built nobody observes it yet: the pictures follow here.
    ShowCommandPictures();
  }
  UpdateScroll();
  if (notify)
    if (TObjectInteraction* interaction = context_.components.interaction) interaction->RepeatLastMouseMove();
}

// Item i is shown when it lies in the window of c items starting at s. With s = 2, c = 4 and n =
// 7, items 2 to 5 are active, scrolling up is possible, and so is scrolling down because 6 < 7.
void TGInterface::UpdateScroll() {
  const int32_t s = ScrollPosition();
  const int32_t c = shownPlaceholders_;
  const int32_t n = static_cast<int32_t>(items_.size());
  if (scrollUp_) scrollUp_->SetActive(s >= 1 && scrollUp_->EvaluateCondition());
  if (scrollDown_) scrollDown_->SetActive(c + s < n && scrollDown_->EvaluateCondition());
  for (int32_t i = 0; i < n; ++i) items_[i]->SetActive(s <= i && i < s + c, true);
}

// Builds the new list in the order of the objects, moving over items that exist already so that
// they keep their entities. What remains in the old list is no longer shown and is destroyed.
void TGInterface::SetItems(const TQelObjList& objects) {
  std::vector<std::unique_ptr<TItem>> old = std::move(items_);
  std::vector<std::unique_ptr<TItem>> next;
  bool created = false;
  for (TQuenvalineObject* object : objects) {
    if (!object || object->IsNull()) continue;  // a list that keeps empty entries
    auto reused = std::find_if(old.begin(), old.end(), [&](const std::unique_ptr<TItem>& item) {
      // Moved items leave null pointers behind in the old list. An object listed twice therefore
      // reuses its item once and gets a new one the second time.
      return item && item->GetKey() == object->GetKey();
    });
    if (reused != old.end()) {
      next.push_back(std::move(*reused));
      continue;
    }
    TCurrentParent parent(registry_, entity_);
    next.push_back(std::make_unique<TItem>(context_.components, TQelObjRef(object), true));
    // A new item takes on the current opacity at once, so it fits in with the rest even during a
    // fade.
    SetEntityAlpha(registry_, next.back()->GetEntity(), PercentOf(opacity_), 0);
    SetZ(registry_, next.back()->GetEntity(), 0.0f);
    created = true;
  }
  for (std::unique_ptr<TItem>& item : old) {
    if (!item) continue;
    // The hover or saved entity could be this item, so the interaction state is reset before its
    // entity goes.
    ResetInteraction(context_.components);
    item.reset();
  }
  items_ = std::move(next);
  RebuildItemIndex();

  const int32_t n = static_cast<int32_t>(items_.size());
  int32_t p = 0;
  if (n > 0) {
    p = ScrollPosition();
    const int32_t step = GetInt(fInterfaceScrollStepSize);
    // Goes back in whole scroll steps: with 5 items, a step of 3 and position 7, the result is 4.
    // A step of 0 would never end the loop, hence the check; a result below 0 becomes 0.
    if (step > 0)
      while (p >= n) p -= step;
    p = std::max(p, 0);
  }
  SetInt(fInterfaceItemsScrollPosition, p, smChangedSilent);
  if (created) UpdateTransforms(registry_);  // new entities get their positions before they are shown
  UpdateScroll();
}

// Shows the pictures first, then with notify passes the command on to the current character and
// the game object. A null command makes the buttons inactive but is not passed on.
void TGInterface::SetActiveCommand(const TQelObjRef& command, bool notify) {
  for (TButton* button : commandButtons_) {
    const bool isActive = !command.IsNull() && command == button->Get();
    button->SetSpriteActive(isActive);
    if (isActive) activeCommand_ = button;
  }
  if (!notify || command.IsNull()) return;
  if (TInterfaceGameControl* control = context_.control) {
    TQelObjRef character = control->GetCurrentCharacterData();
    if (!character.IsNull() && !(character.GetLink(fCharacterActiveCommand) == command))
      character.SetLink(fCharacterActiveCommand, command, false);
  }
  TLinkDatabase* database = GetDatabase();
  TQelObjRef game(database ? database->FindObject(TObjectKey(1, eGame)) : nullptr);
  // Writing only a different command ends the round trip if the game's change leads back to this
  // interface.
  if (!game.IsNull() && !(game.GetLink(fGameActiveCommand) == command)) game.SetLink(fGameActiveCommand, command, true);
}

void TGInterface::SetClock(std::function<uint64_t()> clock) {
  clock_ = std::move(clock);
  // The start time must come from the same clock as later readings, or FadeTime would subtract
  // unrelated values.
  fadeStartTime_ = clock_();
}

int64_t TGInterface::FadeTime() const { return static_cast<int64_t>(clock_() - fadeStartTime_); }

// A new fade starts from the opacity reached so far, so interrupting a running fade causes no
// jump.
void TGInterface::SetVisibility(int32_t percent, int32_t ms) {
  fadeStart_ = opacity_;
  fadeTarget_ = static_cast<float>(percent) * 0.01f;
  fadeDuration_ = ms;
  // With a duration of 0 no elapsed time is smaller, so UpdateFade sets the target immediately.
  if (ms == 0) UpdateFade();
  fadeStartTime_ = clock_();
}

void TGInterface::UpdateFade() {
  // The exact comparison works because a finished fade copies fadeTarget_ itself into opacity_.
  if (fadeTarget_ == opacity_) return;
  const int64_t t = FadeTime();
  // Linear in time: from 1.0 to 0.5 over 200 ms gives 0.75 after 100 ms, and the entities get 75
  // percent. The division is reached only while t is below the duration, so never with a duration
  // of 0.
  opacity_ = t < fadeDuration_ ? fadeStart_ + (fadeTarget_ - fadeStart_) * static_cast<float>(t) / static_cast<float>(fadeDuration_)
                               : fadeTarget_;
  const int32_t percent = PercentOf(opacity_);
  for (std::unique_ptr<TButton>& button : buttons_) SetEntityAlpha(registry_, button->GetEntity(), percent, 0);
  for (std::unique_ptr<TItem>& item : items_) SetEntityAlpha(registry_, item->GetEntity(), percent, 0);
}

void TGInterface::SetBorder(const TPointList& points) {
  border_.BuildFromPoints(points);
  if (!border_.IsEmpty()) area_ = border_.GetBoundingRect();
}

void TGInterface::Draw() {
  if (!shown_ || IsNull()) return;
  // Draw moves a running fade forward. The fade depends on the clock and not on the number of
  // frames, so skipped frames do not slow it down.
  UpdateFade();
  if (background_->GetPath().IsSet())
    background_->Draw(TMatrix3::MakeTranslation(static_cast<float>(position_.x), static_cast<float>(position_.y)),
                      0xFFFFFFu, nullptr, opacity_, 1.0f);
  const int32_t s = ScrollPosition();
  const int32_t n = static_cast<int32_t>(items_.size());
  int32_t i = shownPlaceholders_ - 1;
  // Index of the last item shown, while i is that of the last active placeholder. With 4
  // placeholders, s = 1 and 3 items, i starts at 3 and j at 2.
  int32_t j = std::min(n, shownPlaceholders_ + s) - 1;
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    TButton& button = **it;
    if (button.GetInt(fButtonType) != eButtonPlaceholder || !button.IsActive()) continue;
    const EInteractionArea* area = registry_.Get<EInteractionArea>(button.GetEntity());
    // Waits until the placeholder matches the item's place in the window. In the example above
    // placeholders 3 and 2 stay empty, then item 2 goes to placeholder 1 and item 1 to placeholder
    // 0.
    if (j >= s && j >= 0 && i == j - s && j < n && area) {
      const TRect& r = area->bounds;
      items_[j]->SetCenter(TPoint(r.x + r.width / 2, r.y + r.height / 2));
      // Half a step puts the item in front of its own placeholder but behind the next button up.
      SetZ(registry_, items_[j]->GetEntity(), registry_.Get<EParent>(button.GetEntity())->z + 0.5f);
      --j;
    }
    --i;
  }
  DrawEntities(registry_, entity_);
  if (GetBool(fInterfaceDrawActionText)) {
    TInterfaceGameControl* control = context_.control;
    const RTransform* transform = registry_.Get<RTransform>(entity_);
    if (control && transform) {
      const TQelObjRef font = GetLink(fInterfaceActionTextFont);
      const TString text = control->GetActionText();
      const TRect& rect = GetRect(fInterfaceActionTextRect);
      // Centres the text in its rectangle: with x 100, width 200 and a text 60 wide, it starts at
      // 170.
      const int32_t x = rect.x + rect.width / 2 - control->MeasureText(font, text) / 2;
      control->DrawText(font, text, transform->matrix, TPoint(x, rect.y), opacity_);
    }
  }
}

void TGInterface::HideAll() {
  for (std::unique_ptr<TButton>& button : buttons_) {
    button->SetActive(false);
    // Restore starts stopped animations again through RestartAnimationIfStopped.
    button->StopAnimations();
  }
  for (std::unique_ptr<TItem>& item : items_) item->SetActive(false, false);
}

void TGInterface::Restore() {
  UpdateShown();
  for (std::unique_ptr<TButton>& button : buttons_) button->RestartAnimationIfStopped();
  for (std::unique_ptr<TItem>& item : items_) item->Refresh();
  if (TSceneRuntime* runtime = context_.components.runtime)
    for (std::unique_ptr<TButton>& button : buttons_) runtime->BindRunningAnimationsToEntity(*button, button->GetEntity());
  // The stored opacity has to be set at once before the second call, which takes it as the start
  // of the fade towards the stored destination.
  SetVisibility(GetInt(fInterfaceVisibility), 0);
  SetVisibility(GetInt(fInterfaceDestVisibility), GetInt(fInterfaceTimeToDestVisibility));
  ShowCommandPictures();
}

// Works in two passes: buttons no longer listed are removed, then listed objects without a button
// get one. Sorting by order comes last, once both lists are complete.
void TGInterface::UpdateButtonList() {
  TQelObjList objects;
  GetSortedLinkList(fInterfaceButtons, objects);
  auto listed = [&](const TButton& button) {
    return !button.IsNull() &&
           std::any_of(objects.begin(), objects.end(), [&](TQuenvalineObject* o) { return button == o; });
  };
  for (auto it = buttons_.begin(); it != buttons_.end();) {
    if (listed(**it)) {
      ++it;
      continue;
    }
    ForgetButton(it->get());
    // Erasing destroys the button and returns the next position, so the loop must not advance by
    // itself here.
    it = buttons_.erase(it);
  }
  // Erasing has shifted positions, and the loop below relies on the index to tell which objects
  // have a button.
  RebuildButtonIndex();
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    TQuenvalineObject* object = *it;
    if (buttonIndex_.count(KeyOf(object))) continue;
    if (object->GetInt(fButtonType) != eButtonActionArea && gLogLevel >= 0)
      LogMessage(0, L"only action areas can be created/duplicated");
    TCurrentParent parent(registry_, entity_);
    actionAreas_.push_back(AddButton(TQelObjRef(object)));
    // Entered at once so that an object listed twice does not get a second button.
    buttonIndex_[KeyOf(object)] = static_cast<int32_t>(buttons_.size() - 1);
  }
  auto byOrder = [](const auto& a, const auto& b) { return a->GetOrder() < b->GetOrder(); };
  std::stable_sort(buttons_.begin(), buttons_.end(), byOrder);
  std::stable_sort(actionAreas_.begin(), actionAreas_.end(), byOrder);
  // Sorting has moved the buttons, so the stored positions are renewed once more.
  RebuildButtonIndex();
}

void TGInterface::OnFixedUpdate(TGInterface& interface, void*) {
  ForEachBehaviour(interface.behaviours_, [&](TComponentBehaviour& behaviour) { behaviour.FixedUpdate(); });
}

void TGInterface::OnUpdate(TGInterface& interface, void* value) {
  ForEachBehaviour(interface.behaviours_, [&](TComponentBehaviour& behaviour) { behaviour.Update(value); });
}

THInterface::THInterface(const TInterfaceContext& context, const TQelObjRef& interface)
    : TGInterface(context, interface) {
  // Registered after the base class is complete, so its own writes during construction do not
  // arrive in OnFieldChanged.
  AddEventHandler(this, false);
}

// Runs before the base destructor, so no change can reach an interface whose buttons are being
// destroyed.
THInterface::~THInterface() { RemoveEventHandler(this); }

void THInterface::OnFieldChanged(int fieldId, TQuenvalineObject*) {
  TInterfaceGameControl* control = context_.control;
  switch (fieldId) {
    case fInterfaceButtons:
      UpdateButtonList();
      break;
    case fInterfaceOffset:
    case fInterfaceDisplacement:
    case fInterfaceSize:
      if (control) control->UpdateInterfaces(this, false);
      break;
    case fInterfaceBorder: {
      TPointList border;
      GetPointList(fInterfaceBorder, border);
      SetBorder(border);
      break;
    }
    case fInterfaceVisibility:
      SetVisibility(GetInt(fInterfaceVisibility), 0);
      break;
    case fInterfaceDestVisibility:
      // The duration is read at this moment and a change to it alone has no case here, so it must
      // be set before the destination.
      SetVisibility(GetInt(fInterfaceDestVisibility), GetInt(fInterfaceTimeToDestVisibility));
      break;
    case fInterfaceVisible:
      // The buttons and items are brought up to date before the control is told about the change.
      UpdateShown();
      if (control) control->UpdateInterfaces(this, true);
      break;
    case fInterfaceActiveCommand:
      // The change may come from a script or the data, so the command is also passed on to the
      // character and the game.
      SetActiveCommand(GetLink(fInterfaceActiveCommand), true);
      break;
    case fInterfaceItemsScrollPosition: {
      const int32_t s = ScrollPosition();
      const int32_t n = static_cast<int32_t>(GetItems().size());
      // Keeps the position between 0 and the last item: with 5 items, 9 becomes 4, and an empty
      // list gives 0. UpdateScroll then works with the corrected value.
      if (s < 0 || n == 0) SetInt(fInterfaceItemsScrollPosition, 0, smChangedSilent);
      else if (s >= n) SetInt(fInterfaceItemsScrollPosition, n - 1, smChangedSilent);
      UpdateScroll();
      break;
    }
    default:
      break;
  }
}
