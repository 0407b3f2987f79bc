// Panels are shown in the master control's list and tied to buttons of its interfaces.
#include "app/scroll_pane_services.h"

#include "app/master_control.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "lua/lua_text_scroll_pane.h"
#include "scene/interface.h"

namespace {

// Connects script text panels to the master control for as long as the services are installed. The
// install builds one host around the control, keeps it in a file-level pointer and enters the host
// and the drawing in their slots. Panel code then reaches the control's pane list, fonts and
// button entities through that host.
class TGameScrollPaneHost final : public TScrollPaneHost {
public:
  explicit TGameScrollPaneHost(TMasterControl& control) : control_(control) {}
  std::vector<TextScrollPane*>& GetShownPanes() override { return control_.GetTextPanes(); }
  std::vector<EntityId> FindButtonEntities(const TQuenvalineObject* button) override {
    std::vector<EntityId> entities;
    // An interface without this button is skipped, so the result is empty when none has it.
    for (TGInterface* interface : control_.ListInterfaces())
      if (const EntityId entity = interface->FindButtonEntity(button); entity != kNoEntity) entities.push_back(entity);
    return entities;
  }
  TFontManager& GetFontManager() override { return control_.GetFontManager(); }

private:
  TMasterControl& control_;
};

std::unique_ptr<TGameScrollPaneHost> gHost;

}  // namespace

void InstallScrollPaneServices(TMasterControl& control) {
  gHost = std::make_unique<TGameScrollPaneHost>(control);
  gScrollPaneHost.Install(gHost.get());
  GetRegistry().GetServices().scrollPaneDrawing.Install(&ScrollPaneDrawing());
}

void UninstallScrollPaneServices() {
  // Both slots are cleared before the reset, because the host slot holds only a raw pointer to
  // what gHost owns.
  GetRegistry().GetServices().scrollPaneDrawing.Install(nullptr);
  gScrollPaneHost.Install(nullptr);
  gHost.reset();
}
