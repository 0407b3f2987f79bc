// s = s + a + b ... of a local string: appended in place, since a new text copied over s
// would make a loop that builds a text quadratic.
#pragma once

#include <vector>

class AssignNode;
class INode;
struct bpType;

/// The texts that s = s + a + b ... appends to s, a local string, in order; none for any other
/// assignment, and when a text after the first reads s, which the appends change.
std::vector<INode*> AppendedTexts(AssignNode& assignment, const bpType& type);
