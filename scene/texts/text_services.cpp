// The services the running texts give the entity store.
#include "scene/texts/text_services.h"

#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "ecs/update_services.h"
#include "scene/texts/text.h"
#include "scene/texts/text_host.h"

// One shared set for the whole program, created on the first call and returned by reference, so
// names written here are what ComputePosition() and Draw() read.
TTextHandlerNames& GetTextHandlerNames() {
  static TTextHandlerNames names;
  return names;
}

namespace {

// Passes the entity store's calls on to the texts; it has no state, so one object serves both
// slots.
class TTextEntityServices final : public TEntityTexts, public TTextDrawing {
public:
  void UpdateText(TGText* text, int32_t frameMs) override { text->Update(frameMs); }
  void DetachEntity(TGText* text, EntityId entity) override { text->DetachEntity(static_cast<int32_t>(entity)); }
  void Draw(TGText* text, const RTransform& transform, float alpha) override { text->Draw(transform.matrix, alpha); }
};

TTextEntityServices& Services() {
  // Static, so the installed pointers stay valid after InstallTextServices returns.
  static TTextEntityServices services;
  return services;
}

}  // namespace

void InstallTextServices(TEcsServices& services) {
  services.entityTexts.Install(&Services());
  services.textDrawing.Install(&Services());
}

void UninstallTextServices(TEcsServices& services) {
  services.entityTexts.Install(nullptr);
  services.textDrawing.Install(nullptr);
}
