// The one way a lower layer calls a higher one: an interface the higher layer implements,
// installed in a slot by the start-up (and by tests, which install fakes and uninstall them).
#pragma once

#include <atomic>

/// Logs at level 0 that the named service is used before it is installed.
void LogServiceMissing(const wchar_t* name);

template <class TInterface>
class TServiceSlot {
public:
  explicit constexpr TServiceSlot(const wchar_t* name) : name_(name) {}
  TServiceSlot(const TServiceSlot&) = delete;
  TServiceSlot& operator=(const TServiceSlot&) = delete;

  /// Not owned; null uninstalls, and the next Get logs again.
  void Install(TInterface* service) {
    service_.store(service, std::memory_order_release);
    if (!service) logged_.store(false, std::memory_order_relaxed);
  }
  /// The installed service; null, logged once at level 0, when there is none.
  TInterface* Get() {
    TInterface* service = Find();
    if (!service && !logged_.exchange(true, std::memory_order_relaxed)) LogServiceMissing(name_);
    return service;
  }
  /// The installed service or null, quietly: for services whose absence is a normal state.
  TInterface* Find() const { return service_.load(std::memory_order_acquire); }

private:
  const wchar_t* name_;
  std::atomic<TInterface*> service_{nullptr};
  std::atomic<bool> logged_{false};
};
