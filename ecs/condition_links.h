// A scene object's visibility condition and value: testing them, and observing what they
// depend on.
#pragma once

#include <cstdint>

class TQuenvalineObject;
class TEventHandlerInterface;
class TQelObjList;

/// Field ids of an object's condition, its negation, its value and the value's comparison.
struct TConditionFields {
  int32_t condition = -1;
  int32_t negate = -1;
  int32_t value = -1;
  int32_t compare = -1;
  int32_t op = -1;
};

/// The linked condition (a missing one holds) XOR negate, or'ed with the linked value's
/// comparison (ValueInt op compare; op 0 =, 1 !=, 2 <=, 3 <, 4 >=, 5 >, others false).
bool EvaluateConditionAndValue(TQuenvalineObject* object, const TConditionFields& fields);

/// Moves the handler from the objects in subscribed to the linked value and to every variable
/// condition the linked condition is built of, which subscribed then lists (once per path).
/// A cyclic condition is logged and its cycle skipped.
void UpdateConditionLinks(TQuenvalineObject* object, TEventHandlerInterface* handler, int32_t conditionField,
                          int32_t valueField, TQelObjList& subscribed);
/// Takes the handler off the linked value and the subscribed objects; clears subscribed.
void ReleaseConditionLinks(TQuenvalineObject* object, TEventHandlerInterface* handler, int32_t valueField,
                           TQelObjList& subscribed);
