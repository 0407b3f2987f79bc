// Conditions through their handle: evaluation, setting a variable, the console listing.
#include "data/condition_eval.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"

namespace {

// What the evaluation reads of one condition object.
struct ConditionNode {
  // The node holds just the handle, so each getter reads the object's present state and copying a
  // node copies no condition data.
  TQelObjRef ref;

  bool IsNull() const { return ref.IsNull(); }
  int32_t GetId() const { return ref.GetKey().objectId; }
  TString GetConditionName() const { return ref.GetName().ToWide(); }
  bool IsVariable() const { return ref.GetBool(fConditionIsVariable); }
  bool GetValue() const { return ref.GetBool(fConditionValue); }
  bool ReturnNegate() const { return ref.GetBool(fConditionReturnNegate); }
  int32_t GetOperator() const { return ref.GetInt(fConditionOperator); }
  std::vector<ConditionNode> GetSubConditions() const {
    // Every entry keeps its place, a lost one as a null handle, so the negations line up.
    std::vector<ConditionNode> out;
    TQuenvalineObject* object = ref.Get();
    // Reads the stored links directly so that entries without an object can be seen. A null handle
    // or missing list gives no sub-conditions.
    const auto* links = object ? static_cast<const std::vector<TLink>*>(
                                     object->GetValue(fConditionConditions, ftLinkList))
                               : nullptr;
    if (!links) return out;
    for (const TLink& link : *links) {
      // A wildcard link, or an object outside a database, cannot be looked up and becomes a null
      // handle. With links A, lost, C the result has three entries, and negation 2 still belongs
      // to C.
      TQuenvalineObject* sub = link.IsAny() || !object->GetDatabase()
                                   ? nullptr
                                   : object->GetDatabase()->FindObject(link.GetKey());
      out.push_back({TQelObjRef(sub)});
    }
    return out;
  }
  std::vector<bool> GetSubNegations() const {
    TBitVector bits;
    // The count comes from the stored flags, not from the links, so the two lists can differ in
    // length.
    const int32_t count = ref.GetBoolList(fConditionConditionsNegate, bits);
    std::vector<bool> out(count);
    for (int32_t i = 0; i < count; ++i) out[i] = bits.Get(i);
    return out;
  }
  // Compares the handles, not the values: two conditions with equal settings remain different
  // nodes.
  bool operator==(const ConditionNode& other) const { return ref == other.ref; }
};

}  // namespace

bool TConditionRef::Evaluate() const { return EvaluateCondition(ConditionNode{*this}); }

bool TConditionRef::SetValue(bool value) {
  // Setting the value it already has counts as no change, so nothing is written and the caller
  // gets false.
  if (IsNull() || !GetBool(fConditionIsVariable) || GetBool(fConditionValue) == value) return false;
  return SetBool(fConditionValue, value, smChanged);
}

void ListConditions(const TQelObjList& conditions, wxArrayString& out) {
  if (conditions.IsEmpty()) {
    out.Add(L"This Game Has No Conditions");
    return;
  }
  out.Add(L"All Conditions:");
  // Sorts a copy, as the caller's list is const.
  TQelObjList sorted = conditions;
  sorted.Sort(ObjectNameLess);
  for (TQuenvalineObject* c : sorted)
    out.Add(TString::Format(L"Condition: \"%s\" (Id: %d), Value: %s", c->GetName().ToWide().c_str(),
                            c->GetKey().objectId, c->GetBool(fConditionValue) ? L"True" : L"False"));
}
