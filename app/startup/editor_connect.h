// Connecting the editor channel that "-deb" asks for.
#pragma once

#include <string>

class TScriptDebugger;

constexpr int kEditorPort = 40001;
constexpr int kEditorConnectWaitMs = 10000;

/// Tries every 200 ms until it connects or waitMs have passed; then logs at level 0 that it
/// goes on without the editor and returns false.
bool ConnectEditorChannel(TScriptDebugger& debugger, const std::string& host, int port, int waitMs);
