// Attaching and removing behaviours, with their hooks under the script-error guard.
#include "app/behaviours.h"

#include "base/tstring.h"

TBehaviourList::~TBehaviourList() { Clear(); }

void TBehaviourList::Clear() {
  std::vector<TCountedBehaviour*> items;
  items.swap(items_);
  for (TCountedBehaviour* behaviour : items) behaviour->Deref();
}

void TBehaviourList::Attach(TCountedBehaviour& behaviour, bool awake) {
  if (items_.size() >= kMaxBehaviours) {
    RaiseScriptError(TString::Format(L"AttachBehaviour: more than %d behaviours are attached", static_cast<int>(kMaxBehaviours)));
    return;
  }
  if (awake) GuardedCall([&] { behaviour.Awake(); });
  behaviour.Incref();
  items_.push_back(&behaviour);
}

void TBehaviourList::Remove(TCountedBehaviour& behaviour, bool onDestroy) {
  size_t i = 0;
  while (i < items_.size()) {
    if (items_[i] != &behaviour) {
      ++i;
      continue;
    }
    if (onDestroy) GuardedCall([&] { behaviour.OnDestroy(); });
    // The hook may have changed the list: take the entry out only if it is still this one.
    if (i < items_.size() && items_[i] == &behaviour) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      behaviour.Deref();
    }
  }
}
