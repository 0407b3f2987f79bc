// Script handles on data objects: QelObj holds one object, QelLinks a list that may mirror a
// link-list field of its owner. Both are counted script objects (table, count word first).
#pragma once

#include "data/qelobjref.h"

#include <cstdint>

struct QelObj {
  void** vtable;
  uint64_t count;
  TQelObjRef object;

  /// A handle with the class of the object's table; never null; the caller holds its one
  /// reference.
  static QelObj* Create(const TQelObjRef& object);
  /// A handle that reports the class QelObj itself.
  static QelObj* CreatePlain(const TQelObjRef& object);
  /// Fills script storage as a handle of the plain class on the source's object.
  static void Construct(QelObj* self, const QelObj* source);
  /// The table's destructor: releases the object; the block stays for the count word.
  static void Destroy(void* self);
};
static_assert(sizeof(QelObj) == 24, "a handle is one 24-byte block");

struct QelLinks {
  void** vtable;
  uint64_t count;
  TQelObjList objects;
  TQelObjRef owner;  ///< null when detached
  int32_t fieldId;   ///< -1 when detached

  /// A detached list with no entries.
  static QelLinks* Create();
  static void Destroy(void* self);
  /// Writes the whole list back to the owner's field when attached.
  void WriteBack();
};

/// A script's write of the whole link list: the objects a list owns can only be reordered
/// (logged and left unchanged otherwise), since replacing it would delete them.
void WriteScriptLinkList(TQelObjRef& owner, int32_t fieldId, const TQelObjList& objects);

/// The virtual tables the handles are made with; installed by the registration, null before.
void**& QelObjPlainTable();
void**& QelLinksTable();
/// A handle on the object with the class of its table, or the plain class when plain.
QelObj* MakeQelObj(const TQelObjRef& object, bool plain);
/// The object a handle holds; an empty reference for a null handle.
const TQelObjRef& ObjectOf(const QelObj* handle);
