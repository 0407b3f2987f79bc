// The registration of the engine's types with the script language: the descriptor table's
// types, the classes without a record, the classes of the game database's tables and the
// enums, resolved, with the run-time class tables of the data-object handles filled.
#pragma once

class TQuenvaline;

/// Once per run, after the game database was loaded; a second call logs and does nothing.
/// Resolve errors are logged at level 0.
void RegisterEngineTypes(TQuenvaline& game);
/// Whether the engine types are registered.
bool EngineTypesRegistered();
/// Forgets the registration so that the next call registers again (tests; the definition
/// tables are reset apart).
void ResetEngineTypes();
