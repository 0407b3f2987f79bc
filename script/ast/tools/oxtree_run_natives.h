// What oxtree run needs beyond the registration stand-in: the primitive operators with their
// operator codes, conversions and text forms, a Math class with float and double members, print functions,
// and the descriptor table's text types.
#pragma once

/// After RegisterEngineTypesDouble. The print functions write one value a line to stdout.
void RegisterRunNatives();
/// string, wstring and char from the descriptor table with their natives, in place of the
/// stand-in's; again after each RegisterEngineTypesDouble.
void RegisterTextTypes();
