// Orvex code generation as the front end's driver calls it: MIR modules of the compile units,
// linked virtual tables, and the code of each definition.
#pragma once

#include "platform/mir/mir.h"

#include <cstdint>
#include <string>
#include <vector>

class INode;

/// How Orvex code runs, as QUENVALINE_SCRIPT_CODE says ("native": machine code,
/// "interpreted": the MIR layer's interpreter); fallback when it says neither.
MIR_gen_mode_t ScriptCodeMode(MIR_gen_mode_t fallback);
/// Makes the run's MIR context with module "M0" and installs the service; once. Tools and
/// tests interpret unless told otherwise; the player passes its own choice.
void InstallCodeGeneration(MIR_gen_mode_t mode = ScriptCodeMode(MIR_GEN_INTERPRETED));
/// Uninstalls the service and frees every module and its code.
void RemoveCodeGeneration();
/// The run's MIR context; null while the service is not installed.
MIR_context_t CodeGenerationContext();
/// The native-callable code of a definition or closure (a constructor's allocating one when
/// allocating); null without code.
void* CodeAddress(const INode& definition, bool allocating = false);
class ClassDef;
/// The code of the class's static constructor (kind 2) or destructor (kind 3), declared or
/// made by code generation: none or one address.
std::vector<void*> StaticCodeOf(const ClassDef& cls, int32_t kind);
