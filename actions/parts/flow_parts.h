// The families of built-in parts, each a table of handlers by code.
#pragma once

#include <cstddef>

#include "actions/parts/part_handlers.h"

// Each family is a pair of table and entry count, defined in its own source file. That file must
// include this header: a const at namespace scope is otherwise local to its file, and the extern
// declarations here make table and count visible to others. The count is needed because the array
// bound is unknown here.
extern const TPartHandlerEntry kFlowParts[];
extern const size_t kFlowPartCount;
extern const TPartHandlerEntry kValueParts[];
extern const size_t kValuePartCount;
extern const TPartHandlerEntry kLuaParts[];
extern const size_t kLuaPartCount;
extern const TPartHandlerEntry kSceneParts[];
extern const size_t kScenePartCount;
extern const TPartHandlerEntry kCharacterParts[];
extern const size_t kCharacterPartCount;
extern const TPartHandlerEntry kAnimationParts[];
extern const size_t kAnimationPartCount;
extern const TPartHandlerEntry kSoundParts[];
extern const size_t kSoundPartCount;
extern const TPartHandlerEntry kProgramParts[];
extern const size_t kProgramPartCount;
extern const TPartHandlerEntry kInterfaceParts[];
extern const size_t kInterfacePartCount;
extern const TPartHandlerEntry kTextParts[];
extern const size_t kTextPartCount;
extern const TPartHandlerEntry kDialogParts[];
extern const size_t kDialogPartCount;
