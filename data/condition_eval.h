// Evaluating a condition with its sub-conditions, guarded against cycles and deep nesting.
#pragma once

#include <cstdint>
#include <vector>

#include "base/tstring.h"

/// Deeper chains of sub-conditions end in false: the evaluation recurses once per level.
constexpr int32_t kMaxConditionDepth = 256;

/// Logged at level 1: first is the outermost condition under way, chain the whole path.
void ReportConditionCycle(const TString& firstName, int32_t firstId, const TString& chain);
void ReportConditionTooDeep(const TString& name, int32_t id);
/// "'name' (id: n)", the form in which the cycle message lists each condition.
TString ConditionChainEntry(const TString& name, int32_t id);

/// Node is a copyable handle to one condition that offers IsNull() (no object, or id -1),
/// GetId(), GetConditionName(), IsVariable(), GetValue(), ReturnNegate(), GetOperator(),
/// GetSubConditions() (a std::vector<Node>, unresolved entries null), GetSubNegations() (a
/// std::vector<bool>) and operator==. visited holds the conditions under way, outermost first.
template <class Node>
bool EvaluateCondition(const Node& condition, std::vector<Node>& visited) {
  if (condition.IsNull()) return true;
  if (condition.IsVariable()) return condition.GetValue();
  for (const Node& open : visited) {
    if (!(open == condition)) continue;
    TString chain;
    for (const Node& v : visited) chain += ConditionChainEntry(v.GetConditionName(), v.GetId()) + L" - ";
    chain += ConditionChainEntry(condition.GetConditionName(), condition.GetId());
    ReportConditionCycle(visited.front().GetConditionName(), visited.front().GetId(), chain);
    return false;
  }
  if (visited.size() >= static_cast<size_t>(kMaxConditionDepth)) {
    ReportConditionTooDeep(condition.GetConditionName(), condition.GetId());
    return false;
  }

  visited.push_back(condition);
  const std::vector<Node> subs = condition.GetSubConditions();
  const std::vector<bool> negations = condition.GetSubNegations();
  std::vector<bool> results;
  for (size_t i = 0; i < subs.size(); ++i) {
    if (subs[i].IsNull()) continue;  // a link that no longer resolves
    const bool negate = i < negations.size() && negations[i];
    results.push_back(EvaluateCondition(subs[i], visited) != negate);
  }
  visited.pop_back();

  bool combined = false;
  if (results.size() == 1) {
    combined = results[0];
  } else if (results.size() > 1) {
    const int32_t op = condition.GetOperator();
    if (op == 0 || op == 1) {
      combined = op == 0;
      for (bool r : results) combined = op == 0 ? combined && r : combined || r;
    }
  }
  return combined != condition.ReturnNegate();
}

/// With no conditions under way.
template <class Node>
bool EvaluateCondition(const Node& condition) {
  std::vector<Node> visited;
  return EvaluateCondition(condition, visited);
}
