// The master control as the scroll panes' host.
#include "app/services/scroll_pane_services.h"

#include "app/master_control.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "lua/lua_text_scroll_pane.h"
#include "scene/interface.h"

// Hands out the control's own list by reference, not a copy.
std::vector<TextScrollPane*>& TGameScrollPaneHost::GetShownPanes() { return control_.GetTextPanes(); }

// Asks the interfaces in listed order. One that answers kNoEntity adds nothing, so a button found
// nowhere gives an empty list, and one found in two interfaces gives two entities.
std::vector<EntityId> TGameScrollPaneHost::FindButtonEntities(const TQuenvalineObject* button) {
  std::vector<EntityId> entities;
  for (TGInterface* interface : control_.ListInterfaces())
    if (const EntityId entity = interface->FindButtonEntity(button); entity != kNoEntity) entities.push_back(entity);
  return entities;
}


void InstallScrollPaneServices(TEcsServices& services) {
  services.scrollPaneDrawing.Install(&ScrollPaneDrawing());
}

// Installing null empties the slot again.
void UninstallScrollPaneServices(TEcsServices& services) {
  services.scrollPaneDrawing.Install(nullptr);
}
