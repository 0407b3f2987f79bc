// Objects named in the texts that commands and hooks are given.
#pragma once

class TString;
class TQelObjRef;

/// "(-2,-2)" is the game database's any object; any other tuple or path goes to the object
/// text reader, which warns when it names nothing. The handle is null after a failure.
bool ResolveObjectText(const TString& text, TQelObjRef& handle);
