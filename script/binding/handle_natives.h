// The natives the registration binds to the handle classes: the members of QelObj, the
// accessors of every field kind, the list operations and the table operations. Getters take
// the handle and the field id; setters the handle, the field id and the value (inline values
// by address). Arrays, lists and handles returned are new and the caller's.
#pragma once

#include "data/fieldtype.h"

#include <cstdint>

struct QelObj;
struct TPoint;
struct QelLinks;
struct ScriptArray;

/// A native routine as the definitions hold it.
template <typename Function>
void* Routine(Function* function) {
  return reinterpret_cast<void*>(function);
}

/// The getter and setter of a field kind; null for the kinds without a property.
struct FieldAccessors {
  void* getter = nullptr;
  void* setter = nullptr;
};
FieldAccessors AccessorsOfKind(int32_t fieldType);
/// The same for the list kinds (bool, int, float, string, path, point, rect, sprite, text).
FieldAccessors ListAccessorsOfKind(int32_t fieldType);

// The members of QelObj.
bool QelObjEq(QelObj* self, QelObj* other);
bool QelObjNeq(QelObj* self, QelObj* other);
void QelObjToString(void* result, QelObj* self);
void QelObjName(void* result, QelObj* self);
int32_t QelObjId(QelObj* self);
int32_t QelObjTableId(QelObj* self);
int32_t QelObjParentField(QelObj* self);
QelObj* QelObjGetParent(QelObj* self);
int32_t QelObjEntityId(QelObj* self);
/// The game object's handle (plain class).
QelObj* QelObjGetGame();
/// QelObj.To: a tween of the object's field of that type; the int form takes milliseconds.
void QelObjToPoint(QelObj* self, int32_t field, const void* target, float durationSeconds, int32_t ease);
void QelObjToInt(QelObj* self, int32_t field, int32_t target, float durationMs, int32_t ease);
void QelObjToFloat(QelObj* self, int32_t field, float target, float durationSeconds, int32_t ease);
/// Character.TextPosition: where the running character's speech text is shown.
void CharacterTextPosition(TPoint* result, QelObj* self);
/// A handle with the table's class on the object whose unowned pointer the value holds.
QelObj* QelObjPtrGetObj(const void* value);

// Link-list fields and the list classes.
QelLinks* QelObjGetLinkList(QelObj* self, int32_t fieldId);
void QelObjSetLinkList(QelObj* self, int32_t fieldId, QelLinks* links);
QelLinks* QelLinksFromArray(ScriptArray* array);
void QelLinksAdd(QelLinks* self, QelObj* object);
void QelLinksRemove(QelLinks* self, QelObj* object);
QelObj* QelLinksIndexAt(QelLinks* self, int32_t position);
QelObj* QelLinksIndexByName(QelLinks* self, const void* name);
int32_t QelLinksLen(QelLinks* self);
ScriptArray* QelLinksToArray(QelLinks* self);

// The static classes of the tables, the table bound as the first argument.
int32_t QelObjTableLen(int32_t tableId);
QelObj* QelObjTableIndexByName(int32_t tableId, const void* name);
QelObj* QelObjTableIndexAt(int32_t tableId, int32_t position);

/// The database the registration bound the game and table operations to; null before.
class TQuenvaline;
TQuenvaline*& BoundGameDatabase();

/// The virtual table of the array class holding the element type's values (bool, int, float,
/// string, sprite, point, text, rect, object); set by the registration.
enum class EArrayOf { Bool, Int, Float, String, Sprite, Point, Text, Rect, Object, Count };
void**& ArrayTableOf(EArrayOf element);
