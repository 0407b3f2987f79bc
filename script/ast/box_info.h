// Boxed values: one record per value type, shared by the checks and the code generators.
#pragma once

#include "script/ast/bp_type.h"

#include <cstdint>

class ClassDef;

/// Release, copy and clone take the payload's address (the stored pointer for byPointer).
struct BoxInfo {
  void (*release)(void* payload) = nullptr;
  void (*copy)(void* destination, const void* payload) = nullptr;
  void (*clone)(void* destination, const void* payload) = nullptr;
  uint8_t byPointer = 0;
  int32_t size = 0;
  /// A script struct without routines of its own: the run time copies and releases its
  /// strings and references by the struct's parts.
  const ClassDef* scriptStruct = nullptr;
};

/// The string built-ins, installed by whoever provides the string class; boxes of strings and
/// string elements of arrays use them.
struct StringRoutines {
  void (*init)(void* target) = nullptr;
  void (*cleanUp)(void* target) = nullptr;
  void (*assign)(void* target, const void* source) = nullptr;
  void (*copyConstruct)(void* target, const void* source) = nullptr;
  // What string literals are built with: a string from UTF-8 text, appending such text, a
  // string, and the same for wide strings (whose texts and strings are decoded).
  void (*initText)(void* target, const char* utf8) = nullptr;
  void (*appendText)(void* target, const char* utf8) = nullptr;
  void (*append)(void* target, const void* source) = nullptr;
  /// Same length and bytes as the zero-terminated UTF-8 text.
  bool (*equalsText)(const void* value, const char* utf8) = nullptr;
  void (*wideInit)(void* target) = nullptr;
  void (*wideInitText)(void* target, const char* utf8) = nullptr;
  void (*wideAppendText)(void* target, const char* utf8) = nullptr;
  void (*wideAppend)(void* target, const void* wide) = nullptr;
  void (*wideAppendString)(void* target, const void* source) = nullptr;
};
StringRoutines& ScriptStringRoutines();

/// The release of a counted object through its sub-object pointer; installed by the run time.
using CountedRelease = void (*)(void* reference);
CountedRelease& ScriptCountedRelease();

/// bool, int, char, float, double, long, enum, string, struct, function pointers, closures,
/// ranges and byte.
bool IsBoxableKind(uint8_t kind);
/// Made on first use, kept until the program ends.
BoxInfo* GetBoxInfo(const bpType& type);
