// The fading inventory bar on a started game's database.
#include "tests/scene/fading_bar.h"

#include "ecs/draw_order.h"
#include "ecs/entity_update.h"
#include "ecs/render_components.h"
#include "scene/interface.h"
#include "tests/scene/interface_fixture.h"

// Builds an inventory bar on a game database of its own and draws it at times the caller sets. The
// constructor fills the bar's data first and then creates the interface from it. StartFade and
// SetTime steer the fade through the interface's clock, and Draw shows the result.
struct TFadingBar::TState : interfacetest::TInterfaceGame {
  std::unique_ptr<THInterface> interface;
  TQuenvalineObject* data = nullptr;
  uint64_t now = 0;
};

TFadingBar::TFadingBar(const std::string& background, const std::string& command, const std::string& item)
    : state_(std::make_unique<TState>()) {
  TState& s = *state_;
  s.data = s.Interface("Bar");
  s.data->SetSprite(fInterfaceSprite, s.SpriteOf(background), smAlways);
  s.Button(s.data, eButtonPlaceholder, "Slot", TRect(5, 5, 19, 19));
  TQuenvalineObject* use = s.Button(s.data, eButtonCommand, "Use");
  TSprite active = s.SpriteOf(command);
  active.SetPosition(TPoint(30, 2));
  use->GetLink(fButtonActiveSprite)->SetSprite(fSpriteSprite, active, smAlways);
  TQelObjList items;
  items.PushBack(s.Item("Key", item));
  s.interface = std::make_unique<THInterface>(s.context, TQelObjRef(s.data));
  s.interface->SetItems(items);
  // The clock reads now through a reference to the heap-held state, so SetTime takes effect
  // without any real waiting.
  s.interface->SetClock([&s] { return s.now; });
  s.interface->SetPosition(TPoint(4, 6));
  // The game control's placing of the interface.
  RTransform* placed = s.registry.Get<RTransform>(s.interface->GetEntity());
  // The matrix and its inverse are both set by hand and must be changed together.
  placed->matrix = TMatrix3::MakeTranslation(4.0f, 6.0f);
  placed->inverse = TMatrix3::MakeTranslation(-4.0f, -6.0f);
}

// Ends the interface while the rest of the state, including the now its clock reads, is still
// whole.
TFadingBar::~TFadingBar() { state_->interface.reset(); }

void TFadingBar::StartFade() { state_->interface->SetVisibility(0, 1000); }

void TFadingBar::SetTime(uint64_t ms) { state_->now = ms; }

void TFadingBar::Hide() { state_->data->SetBool(fInterfaceVisible, false, smAlways); }

void TFadingBar::Draw() {
  SortDrawOrder(state_->registry);
  UpdateTransforms(GetRegistry());
  state_->interface->Draw();
}
