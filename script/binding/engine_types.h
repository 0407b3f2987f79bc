// The registration of the engine's types with the script language: the descriptor table's
// types, the classes without a record, the classes of the game database's tables and the
// enums, resolved, with the run-time class tables of the data-object handles filled.
#pragma once

class TQuenvaline;

/// Once per run, after the game database was loaded; resolve errors are logged at level 0. A
/// second call registers nothing: it logs and binds the game and table operations to the
/// database given (a player started again in one process).
void RegisterEngineTypes(TQuenvaline& game);
/// Releases what the script engine holds of the game database (the handle of the symbol
/// "game") and the script closures the engine's lists hold, and unbinds it; before the
/// database is deleted.
void ShutdownScriptEngine();
/// Whether the engine types are registered.
bool EngineTypesRegistered();
/// Forgets the registration so that the next call registers again (tests; the definition
/// tables are reset apart).
void ResetEngineTypes();
