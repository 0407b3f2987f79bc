// What the Lua Errors page shows of a stack frame of a logged script error: its row text, chosen
// by the kind of its Lua source, and the source text of its function.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ScriptErrorFrame;

/// The largest script file the source view reads.
constexpr size_t kLargestShownScript = size_t{8} << 20;

/// The source's name: "[C]" for a C function, the path of a file, the owning action of an action
/// part's script or the object of another object's script; then ":function" when it has a name
/// and ":line" when it has one.
std::string ErrorFrameRowText(const ScriptErrorFrame& frame);
/// The text the source view shows for the frame; false when it shows none (a C function, or an
/// object reference that does not resolve). A file is read only when it is a regular file of at
/// most kLargestShownScript bytes inside one of the folders; otherwise the text is empty.
bool ErrorFrameSource(const ScriptErrorFrame& frame, const std::vector<std::string>& folders, std::string& text);
/// The frame row shown first: 2, or 3 when row 2 is a C function and more rows follow; -1 for
/// two rows or fewer.
int FirstShownFrame(const std::vector<std::string>& rows);
/// The bytes of the file, relative paths taken from the working directory, when it lies inside
/// one of the folders (links resolved) and is a regular file of at most limit bytes.
bool ReadScriptInFolders(const std::string& path, const std::vector<std::string>& folders, size_t limit,
                         std::string& bytes);
