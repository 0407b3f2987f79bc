// The counted callable objects of the script language that the engine keeps and calls: draw
// functions and delayed calls, and action-part hooks. The script runtime implements them; a
// failing call raises through RaiseScriptError, so the registries call them under GuardedCall.
#pragma once

class TQelObjRef;

/// A callable without arguments.
class TScriptCallback {
public:
  virtual void Incref() = 0;
  virtual void Deref() = 0;
  virtual void Invoke() = 0;

protected:
  ~TScriptCallback() = default;
};

/// A callable that may take over an action part; true when it did.
class TScriptPartHook {
public:
  virtual void Incref() = 0;
  virtual void Deref() = 0;
  /// The part reaches the script as a handle of its own, made and released around the call.
  virtual bool Invoke(const TQelObjRef& part) = 0;

protected:
  ~TScriptPartHook() = default;
};
