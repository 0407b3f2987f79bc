// The lists through which the engine calls script objects: the listener lists behind the event
// handler values, the two text hook lists, and the scripted observers of data objects. Each
// entry holds one strong reference; the method a list calls sits in slot 2 of the entry's table.
#pragma once

#include <vector>

class ClassDef;

/// What an EventHandler, IEventHandler or IIEventHandler value points at; the engine object
/// exposing the event owns it.
struct TScriptHandlerList {
  std::vector<void*> entries;
};

/// The lists behind game.TextTextHook and game.TextRenderHook, for the whole run.
TScriptHandlerList& TextTextHooks();
TScriptHandlerList& TextRenderHooks();
/// Drops every hook of both lists (teardown, tests).
void ReleaseTextHooks();

/// A copy of a list's entries, each retained while the copy lives, so that a call may add or
/// remove entries (taking effect at the next call) without freeing one still to be called.
class TRetainedEntries {
public:
  explicit TRetainedEntries(const TScriptHandlerList& list);
  ~TRetainedEntries();
  TRetainedEntries(const TRetainedEntries&) = delete;
  TRetainedEntries& operator=(const TRetainedEntries&) = delete;
  const std::vector<void*>& Entries() const { return entries_; }

private:
  std::vector<void*> entries_;
};

/// The code of the method a list calls on the object.
inline void* ListedMethod(void* object) { return (*static_cast<void***>(object))[2]; }

/// Assign and Clone of a value that is a list's address: the copy shares the list.
void AddListValueCopies(ClassDef& value);
/// EventHandler, IIEventHandler and IEventHandler with their members.
void RegisterHandlerClasses();
/// TextTextHookList and TextRenderHookList, and Game's properties TextTextHook and TextRenderHook.
void RegisterTextHookClasses();
/// QelObj's AddListener and RemoveListener natives.
void* AddListenerRoutine();
void* RemoveListenerRoutine();
/// The database's hooks for scripted observers (gScriptObserverHooks).
void InstallScriptObserverHooks();
void RemoveScriptObserverHooks();
