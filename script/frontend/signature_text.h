// The text of the call-signature tooltip, and the parameter list it shares with the method
// stubs the completion inserts.
#pragma once

#include <string>

class INode;

/// "type name" per parameter, ", " between; without parameter nodes, from the signature's
/// types with the placeholder names "a<index>". fromFirst false leaves out the receiver.
/// The function is a FunctionDef or an IFunctionDef; any other node appends nothing.
void AppendParameterList(std::string& text, const INode& function, bool fromFirst);
/// The return type of a FunctionDef or IFunctionDef: the last type of its signature.
std::string ReturnTypeText(const INode& function);
/// The first line of a method stub: "override " for a FunctionDef, the return type, the name
/// and the parameters but the receiver, in parentheses.
std::string StubSignature(const INode& method);
/// The signatures of the call or construction the node is, one a line; empty for nothing to
/// show.
std::string SignatureText(const INode& node);
