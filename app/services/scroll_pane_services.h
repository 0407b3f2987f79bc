// The text panels of scripts in the running game: their host and their drawing.
#pragma once

#include "lua/text_scroll_pane.h"

struct TEcsServices;
class TMasterControl;

/// Panels are shown in the master control's list and tied to buttons of its interfaces.
class TGameScrollPaneHost final : public TScrollPaneHost {
public:
  explicit TGameScrollPaneHost(TMasterControl& control) : control_(control) {}
  std::vector<TextScrollPane*>& GetShownPanes() override;
  std::vector<EntityId> FindButtonEntities(const TQuenvalineObject* button) override;

private:
  TMasterControl& control_;
};

/// Fills the scroll pane drawing slot; the host goes to the Lua state with the game's hosts.
void InstallScrollPaneServices(TEcsServices& services);
void UninstallScrollPaneServices(TEcsServices& services);
