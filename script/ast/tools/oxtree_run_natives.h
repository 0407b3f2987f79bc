// What oxtree run needs beyond the registration stand-in: the primitive operators with their
// operator codes, a Math class with float and double members, and print functions.
#pragma once

/// After RegisterEngineTypesDouble. The print functions write one value a line to stdout.
void RegisterRunNatives();
