// The text panels of scripts in the running game: their host and their drawing.
#pragma once

class TMasterControl;

/// Fills the scroll pane host and drawing slots for the control.
void InstallScrollPaneServices(TMasterControl& control);
void UninstallScrollPaneServices();
