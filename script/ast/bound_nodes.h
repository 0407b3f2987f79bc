// What a name or an overload set stands for once the checks have bound it.
#pragma once

class FunctionDef;
class INode;

/// The function a member access or an overload set is bound to; none for other nodes.
FunctionDef* BoundFunction(INode* node);
/// The member access a name stands for, else the node itself.
INode* Unwrapped(INode* node);
