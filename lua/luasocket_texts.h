// LuaSocket's Lua modules, embedded at build time from Debian's files.
#pragma once

struct TEmbeddedText {
  const char* module;  // the name require takes
  const char* chunk;   // the chunk name its errors show
  const char* text;
  int size;
};

extern const TEmbeddedText kLuaSocketTexts[];
extern const int kLuaSocketTextCount;
