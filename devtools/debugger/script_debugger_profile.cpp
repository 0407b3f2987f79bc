// The profilers' records going to the editor.
#include "devtools/debugger/script_debugger.h"

#include "base/clock.h"
#include "base/editor_messages.h"
#include "base/tstring.h"
#include "data/qelobjref.h"
#include "lua/object_ref_text.h"

void TScriptDebugger::SendProfileFrame() {
  if (frameProfiling_) Send(kTagFrameProfile, frames_.TakeFrame());
}

void TScriptDebugger::BeginLuaCall(const TString& name) {
  if (frameProfiling_) frames_.Begin(pcLua, ToUTF8(name), -1);
}

void TScriptDebugger::EndLuaCall() {
  StopLuaCallTimer();
  EndProfileSection(pcLua, -1);
}

void TScriptDebugger::SendProfile() {
  const std::string payload = calls_.TakePayload([](const std::string& ref, std::string& name) {
    TQelObjRef handle;
    if (!ParseObjectRefText(FromUTF8(ref), handle, false) || handle.IsNull()) return false;
    name = ToUTF8(handle.GetName().ToWide());
    return true;
  });
  if (payload.empty()) return;
  Send(kTagLuaProfile, payload);
  SleepMs(profileSendWaitMs_);
}
