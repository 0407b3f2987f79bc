// The registration of the engine's types with the script language: the descriptor table's
// types, the classes without a record, the classes of the game database's tables and the
// enums, resolved, with the run-time class tables of the data-object handles filled.
#pragma once

class TQuenvaline;

/// Once per start, after the game database was loaded; resolve errors are logged at level 0.
/// A second call before the teardown registers nothing: it logs and binds the game and table
/// operations to the database given.
void RegisterEngineTypes(TQuenvaline& game);
/// The teardown, before the database is deleted and while code generation is installed:
/// releases what the script engine holds of the game database (the handle of the symbol
/// "game") and the script closures the engine's lists hold, runs the static destructors, then
/// deletes the game's classes, enums and extensions and the registration's classes, enums and
/// symbols, so that the next start registers afresh. Running it again does nothing more.
void ShutdownScriptEngine();
/// Whether the engine types are registered.
bool EngineTypesRegistered();
