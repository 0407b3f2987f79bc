// The engine's registration of its component types, entity events and entity-owning classes.
#pragma once

/// Registers every engine type in its family in a fixed order, so the ids are the same in
/// every run: 40 component types, 6 entity events, 7 classes. Runs once at load; calling it
/// again changes nothing.
void RegisterEngineTypeIds();
