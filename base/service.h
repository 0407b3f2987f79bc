// The one way a lower layer calls a higher one: an interface the higher layer implements,
// installed in a slot by the start-up (and by tests, which install fakes and uninstall them).
#pragma once

#include <atomic>
#include <vector>

/// Logs at level 0 that the named service is used before it is installed.
void LogServiceMissing(const wchar_t* name);

/// What every slot tells about itself, whatever its interface: the start-up's check lists the
/// slots that are still empty by these.
class TServiceSlotBase {
public:
  TServiceSlotBase(const TServiceSlotBase&) = delete;
  TServiceSlotBase& operator=(const TServiceSlotBase&) = delete;

  const wchar_t* GetName() const { return name_; }
  virtual bool IsInstalled() const = 0;

protected:
  /// Joins the list of slots for as long as it lives.
  explicit TServiceSlotBase(const wchar_t* name);
  ~TServiceSlotBase();

private:
  const wchar_t* name_;
};

/// Every slot that exists now, in the order they were made.
const std::vector<const TServiceSlotBase*>& GetServiceSlots();

template <class TInterface>
class TServiceSlot final : public TServiceSlotBase {
public:
  explicit TServiceSlot(const wchar_t* name) : TServiceSlotBase(name) {}

  /// Not owned; null uninstalls, and the next Get logs again.
  void Install(TInterface* service) {
    service_.store(service, std::memory_order_release);
    if (!service) logged_.store(false, std::memory_order_relaxed);
  }
  /// The installed service; null, logged once at level 0, when there is none.
  TInterface* Get() {
    TInterface* service = Find();
    if (!service && !logged_.exchange(true, std::memory_order_relaxed)) LogServiceMissing(GetName());
    return service;
  }
  /// The installed service or null, quietly: for services whose absence is a normal state.
  TInterface* Find() const { return service_.load(std::memory_order_acquire); }
  bool IsInstalled() const override { return Find() != nullptr; }

private:
  std::atomic<TInterface*> service_{nullptr};
  std::atomic<bool> logged_{false};
};
