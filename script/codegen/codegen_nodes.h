// The node generators' registration, and where a local variable's register is kept.
#pragma once

#include <cstdint>

class VarDefNode;

/// Fills the table of node generators once.
void InstallNodeGenerators();
void InstallDefinitionNodeGenerators();
void InstallVariableNodeGenerators();
void InstallMemberNodeGenerators();
void InstallCallNodeGenerators();
void InstallAssignNodeGenerator();

/// The register code generation gave the variable (its frame slot number).
uint32_t LocalRegister(const VarDefNode& variable);
void SetLocalRegister(VarDefNode& variable, uint32_t reg);
