// The toolkit's process-wide tree state, shared by the component and the root (main thread).
#pragma once

#include <vector>

class BaseContainer;
class Component;

/// Components waiting for deletion, in the order of DeleteLater.
std::vector<Component*>& PendingDeletes();
/// Set by the root's constructor, cleared by its destructor.
void SetGlobalRoot(BaseContainer* root);
