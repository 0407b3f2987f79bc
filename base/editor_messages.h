// The editor channel's message catalogue: every tag, and the fields their payloads are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/editor_channel.h"

// To the editor.
constexpr int32_t kTagInit = MakeTag("INIT");  // the debugger has started
constexpr int32_t kTagStack = MakeTag("LSTA");  // the stack text at a stop
constexpr int32_t kTagBreak = MakeTag("LBRK");  // stopped; waits for run control
constexpr int32_t kTagLog = MakeTag("LOGM");    // one log line
constexpr int32_t kTagLuaProfile = MakeTag("PFLU");
constexpr int32_t kTagFrameProfile = MakeTag("PFFR");
constexpr int32_t kTagClose = MakeTag("CLOS");  // a remote file's id; no answer
// Requests of the player that the editor answers with the same tag.
constexpr int32_t kTagOpen = MakeTag("OPEN");
constexpr int32_t kTagRead = MakeTag("READ");
constexpr int32_t kTagExists = MakeTag("EXIS");
// Both ways: the editor asks, the player answers.
constexpr int32_t kTagSource = MakeTag("LSRC");
constexpr int32_t kTagValue = MakeTag("LVAL");
// To the player.
constexpr int32_t kTagStart = MakeTag("STRT");
constexpr int32_t kTagAddBreakpoints = MakeTag("LSET");
constexpr int32_t kTagRemoveBreakpoints = MakeTag("LDEL");
constexpr int32_t kTagContinue = MakeTag("LCON");
constexpr int32_t kTagStepInto = MakeTag("LSTP");
constexpr int32_t kTagStepOver = MakeTag("LSTO");
constexpr int32_t kTagStepOut = MakeTag("LRET");
constexpr int32_t kTagPause = MakeTag("LPAU");
constexpr int32_t kTagConsole = MakeTag("CONS");
constexpr int32_t kTagExit = MakeTag("EXIT");

/// Tags are four ASCII letters; any other header is no message of an editor.
bool IsLetterTag(int32_t tag);
/// "LSET", or the bytes in hex when they are not four letters, for log lines.
std::string TagText(int32_t tag);

/// A tag the editor may send the player, requests and answers alike.
bool IsPlayerBoundTag(int32_t tag);

/// Free text in a payload: its byte length in decimal, ';', the bytes, ';'. "0;;" when empty.
std::string CountedText(const std::string& text);
/// Reads a counted text at position and moves past it; false (nothing moved) when the payload
/// holds no whole one.
bool ReadCountedText(const std::string& payload, size_t& position, std::string& text);
/// Reads decimal digits, optionally after '-', up to the next ';' and moves past it; false
/// (nothing moved) when no ';' follows, nothing stands before it, or anything but digits does, or
/// the number does not fit.
bool ReadDecimalField(const std::string& payload, size_t& position, int64_t& value);
