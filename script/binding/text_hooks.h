// The text hooks of scripts, as the running texts call them: each hook of its list in order,
// each under the script error guard with a new handle on the text, released after its call.
#pragma once

#include <cstdint>
#include <vector>

class TQelObjRef;
class TString;
struct TPoint;

/// TextText of every hook of game.TextTextHook.
void CallTextTextHooks(const TQelObjRef& text);
/// TextRender of every hook of game.TextRenderHook. Each gets the position as the one before left
/// it, moved by as much as the hook moved the text's Position field; handled becomes the last
/// completed hook's result, and stays as it was without hooks.
void CallTextRenderHooks(const TQelObjRef& text, const std::vector<TString>& lines, const std::vector<int>& widths,
                         TPoint& position, int32_t alignment, float alpha, bool& handled);
