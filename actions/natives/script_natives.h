// The native functions behind the engine API of the script language (Orvex) that live with the
// Lua interface: action-part hooks, draw functions, object tweens, the text anchor of a
// character, and the graphics, movie, font, animation and action members. The engine binding
// registers them from the table by name; it turns script handles into TQelObjRef, script
// strings into UTF-8 and script arrays into vectors, and back for the results.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class TBuffer;
class TFramebuffer;
class TRunningActions;

/// A counted script object over a render target or a GPU buffer, which it owns; created with
/// one reference, the caller's.
template <class TBlock>
struct TOwnedBlock {
  explicit TOwnedBlock(TBlock* owned) : block(owned) {}
  ~TOwnedBlock() { delete block; }
  TOwnedBlock(const TOwnedBlock&) = delete;
  TOwnedBlock& operator=(const TOwnedBlock&) = delete;
  void AddRef() { ++refCount; }
  /// Deletes the object with its last reference.
  void Release() {
    if (--refCount == 0) delete this;
  }

  int32_t refCount = 1;
  TBlock* block;
};
using ox_Framebuffer = TOwnedBlock<TFramebuffer>;
using ox_Buffer = TOwnedBlock<TBuffer>;

struct TScriptNative {
  /// "Class.Member", with the parameter kinds in parentheses where the member is overloaded.
  const char* name;
  void* entry;
};

std::span<const TScriptNative> ScriptNatives();
/// Null for a name that is not in the table.
void* FindScriptNative(std::string_view name);

/// The running actions of the game whose scripts run, with their services. Compiled code calls
/// the natives without a context of its own: the game's session hands them over while it lives.
/// Null while no game runs.
TRunningActions* GetNativeActions();
void SetNativeActions(TRunningActions* actions);
