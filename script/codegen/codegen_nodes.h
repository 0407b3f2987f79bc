// The node generators' registration, and where a local variable's register is kept.
#pragma once

#include "platform/mir/mir.h"

#include <cstdint>

class INode;
struct MIRGenContext;

class VarDefNode;

/// Fills the table of node generators once.
void InstallNodeGenerators();
void InstallDefinitionNodeGenerators();
void InstallVariableNodeGenerators();
void InstallMemberNodeGenerators();
void InstallCallNodeGenerators();
void InstallAssignNodeGenerator();
void InstallBranchNodeGenerators();
void InstallLoopNodeGenerators();
void InstallChoiceNodeGenerators();
void InstallTypeTestNodeGenerators();
void InstallRangeNodeGenerator();
void InstallLiteralNodeGenerators();

/// The register code generation gave the variable (its frame slot number).
uint32_t LocalRegister(const VarDefNode& variable);
void SetLocalRegister(VarDefNode& variable, uint32_t reg);
/// The register a foreach loop's variable reads while its body is generated; 0 outside it.
MIR_reg_t LoopRegister(const MIRGenContext& context, const INode& loop);
