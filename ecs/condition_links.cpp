#include "ecs/condition_links.h"

#include "base/log.h"
#include "data/condition_eval.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"

#include <vector>

namespace {

bool Compare(int32_t v, int32_t c, int32_t op) {
  switch (op) {
    case 0: return v == c;
    case 1: return v != c;
    case 2: return v <= c;
    case 3: return v < c;
    case 4: return v >= c;
    case 5: return v > c;
    default: return false;
  }
}

TString EntryOf(const TQelObjRef& condition) {
  return ConditionChainEntry(condition.GetName().ToWide(), condition.GetKey().objectId);
}

void ReportCycle(const std::vector<TQelObjRef>& visited, const TQelObjRef& closing) {
  if (gLogLevel < kLogWarning) return;
  TString chain;
  for (const TQelObjRef& v : visited) chain += EntryOf(v) + L" - ";
  chain += EntryOf(closing);
  LogMessage(kLogWarning, L"Condition '%s' (id: %d) has a cyclic reference: %s",
             visited.front().GetName().ToWide().c_str(), visited.front().GetKey().objectId, chain.c_str());
}

void CollectLeaves(const TQelObjRef& condition, TEventHandlerInterface* handler, TQelObjList& subscribed,
                   std::vector<TQelObjRef>& visited) {
  if (condition.GetBool(fConditionIsVariable)) {
    condition.Get()->AddEventHandler(handler, false);
    subscribed.PushBack(condition.Get());
    return;
  }
  for (const TQelObjRef& open : visited) {
    if (open.Get() != condition.Get()) continue;
    ReportCycle(visited, condition);
    return;
  }
  // Deeper chains than the evaluation follows would only be cut off there.
  if (visited.size() >= static_cast<size_t>(kMaxConditionDepth)) return;
  visited.push_back(condition);
  TQelObjList parts;
  condition.GetLinkList(fConditionConditions, kStoredOrder, parts);
  for (TQuenvalineObject* part : parts)
    if (part && !part->IsNull()) CollectLeaves(TQelObjRef(part), handler, subscribed, visited);
  visited.pop_back();
}

void Unsubscribe(TEventHandlerInterface* handler, TQelObjList& subscribed) {
  for (TQuenvalineObject* observed : subscribed)
    if (observed) observed->RemoveEventHandler(handler);
  subscribed.Clear();
}

}  // namespace

bool EvaluateConditionAndValue(TQuenvalineObject* object, const TConditionFields& fields) {
  const TQelObjRef data(object);
  const TConditionRef condition(data.GetLink(fields.condition));
  const TQelObjRef value = data.GetLink(fields.value);
  bool result = false;
  if (!condition.IsNull() || value.IsNull()) result = condition.Evaluate() != data.GetBool(fields.negate);
  if (value.IsNull()) return result;
  return result || Compare(value.GetInt(fValueInt), data.GetInt(fields.compare), data.GetInt(fields.op));
}

void UpdateConditionLinks(TQuenvalineObject* object, TEventHandlerInterface* handler, int32_t conditionField,
                          int32_t valueField, TQelObjList& subscribed) {
  Unsubscribe(handler, subscribed);
  const TQelObjRef data(object);
  if (const TQelObjRef value = data.GetLink(valueField); !value.IsNull()) value.Get()->AddEventHandler(handler, false);
  if (const TQelObjRef condition = data.GetLink(conditionField); !condition.IsNull()) {
    std::vector<TQelObjRef> visited;
    CollectLeaves(condition, handler, subscribed, visited);
  }
}

void ReleaseConditionLinks(TQuenvalineObject* object, TEventHandlerInterface* handler, int32_t valueField,
                           TQelObjList& subscribed) {
  if (const TQelObjRef value = TQelObjRef(object).GetLink(valueField); !value.IsNull())
    value.Get()->RemoveEventHandler(handler);
  Unsubscribe(handler, subscribed);
}
