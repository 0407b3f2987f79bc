/*
 * Turns a logged stack frame into a list row and into the source text behind it, both chosen by
 * the first character of the frame's source. A source starting with "(" is looked up as a game
 * object, whose script is taken from the database; one starting with "@" is a path, read from disk
 * only after the folder and size checks. Any other text, except "=", serves as the source itself.
 */
#include "devtools/console/window/error_frames.h"

#include "base/tstring.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "devtools/debugger/script_error_log.h"
#include "lua/object_ref_text.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The object a source "(...)" names; a null handle when it does not resolve.
TQelObjRef ScriptObject(const std::string& source) {
  TQelObjRef object;
  if (!GetObjectRefDatabase() || !ParseObjectRefText(FromUTF8(source), object, false)) return TQelObjRef();
  return object;
}

// Empty when the path does not exist or cannot be resolved, which callers treat as no match.
std::string Resolved(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// Both paths must already be resolved. The character after the prefix must be a separator:
// "/game/lua" holds "/game/lua/a.lua" but not "/game/lua2/a.lua".
bool Inside(const std::string& file, const std::string& folder) {
  if (folder.empty() || file.compare(0, folder.size(), folder) != 0) return false;
  return file.size() > folder.size() && (folder.back() == '/' || file[folder.size()] == '/');
}

std::string ScriptOf(const TQelObjRef& object) {
  const bool part = object.GetKey().tableId == eActionParts;
  TString text = object.GetString(part ? fActionPartString : fScriptScript);
  // Line breaks stored as tags become newlines, so that a frame's line number can pick a line of
  // the text.
  text.Replace(L"<br/>", L"\n", true);
  return ToUTF8(text);
}

}  // namespace

std::string ErrorFrameRowText(const ScriptErrorFrame& frame) {
  const std::string& source = frame.source;
  std::string row;
  switch (source.empty() ? '\0' : source[0]) {
    case '#':
    case '@': row = source.substr(1); break;
    case '=': row = "[C]"; break;
    case '(': {
      const TQelObjRef object = ScriptObject(source);
      if (object.IsNull())
        row = source;
      else
        row = (object.GetKey().tableId == eActionParts ? object.GetParent() : object).GetName().CStr();
      break;
    }
    default: row = source; break;
  }
  if (!frame.function.empty()) row.append(":").append(frame.function);
  if (frame.line >= 0) row.append(":").append(std::to_string(frame.line));
  return row;
}

bool ErrorFrameSource(const ScriptErrorFrame& frame, const std::vector<std::string>& folders, std::string& text) {
  const std::string& source = frame.source;
  switch (source.empty() ? '\0' : source[0]) {
    case '=': return false;
    case '@':
      // A failed read still counts as shown, with empty text, so that the view does not keep the
      // previous frame's source.
      if (!ReadScriptInFolders(source.substr(1), folders, kLargestShownScript, text)) text.clear();
      return true;
    case '(': {
      const TQelObjRef object = ScriptObject(source);
      if (object.IsNull()) return false;
      text = ScriptOf(object);
      return true;
    }
    default: text = source; return true;
  }
}

int FirstShownFrame(const std::vector<std::string>& rows) {
  if (rows.size() <= 2) return -1;
  // Four rows with "[C]" third give 3; three such rows give 2, as nothing follows.
  return rows.size() > 3 && !rows[2].empty() && rows[2][0] == '[' ? 3 : 2;
}

bool ReadScriptInFolders(const std::string& path, const std::vector<std::string>& folders, size_t limit,
                         std::string& bytes) {
  const std::string file = Resolved(path);
  if (file.empty()) return false;
  bool allowed = false;
  for (const std::string& folder : folders) allowed = allowed || Inside(file, Resolved(folder));
  if (!allowed) return false;
  // Asked before opening: opening a pipe would wait for its writer.
  struct stat status {};
  const auto fits = [&] { return S_ISREG(status.st_mode) && static_cast<unsigned long long>(status.st_size) <= limit; };
  if (stat(file.c_str(), &status) != 0 || !fits()) return false;
  std::unique_ptr<FILE, decltype(&std::fclose)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  // Checked again on the open file, since the path may have come to name another one after the
  // first check.
  if (!in || fstat(fileno(in.get()), &status) != 0 || !fits()) return false;
  bytes.resize(static_cast<size_t>(status.st_size));
  // Cut to what was really read, in case the file shrank meanwhile.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
  return true;
}
