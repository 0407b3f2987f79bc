// A text form of modules, for the tool and the tests:
//
//   module M0
//   proto p_ii(i32, i32): i32          # results after the colon, none without
//   import memset
//   forward later
//   bss table 64
//   func add(i32 a, i32 b): i32
//     local i64 t, u                   # registers: i64, f or d
//     adds t, a, b
//     blts done, t, 0                  # a label operand comes first
//     mov i32:[u + 8 + t*4], 1         # memory: type:[base + disp + index*scale]
//   done:
//     ret t
//   endfunc
//   endmodule
//
// Immediates: 12, -3, 0x1f (int); 1.5, 0x1.8p+1 (double); 1.5f, 0x1.8p+1f (float). A name is
// a register of the function, a label, or an item of this module or an earlier one.
#pragma once

#include <string>

#include "platform/mir/mir.h"

namespace mir {

/// Builds and loads every module of text; false with "line N: ..." in error at the first
/// line it cannot read (the modules read so far stay loaded).
bool ReadText(MIR_context_t ctx, const std::string& text, std::string& error);
/// The function or block of that name in the latest module that has one, or null.
MIR_item_t FindItem(MIR_context_t ctx, const std::string& name);
/// Every module of the context in the text form, labels numbered L1, L2 ... per function.
std::string WriteText(MIR_context_t ctx);

}  // namespace mir
