// Widgets that log every event they are handed, and a fresh root for each test.
#pragma once

#include "gui/base_container.h"
#include "gui/skin_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// "name type(x,y)" per event handed to a probe, in order, shared by all probes of a test.
using EventLog = std::vector<std::string>;

std::string DescribeEvent(const std::string& name, const Event& event);

/// A widget (Component or Container) that logs each event it is handed before handling it.
template <class TBase>
class Probe : public TBase {
public:
  Probe(EventLog& log, std::string name, TFloatRect bounds)
      : TBase(name.c_str()), log_(log), name_(std::move(name)) {
    this->bounds = bounds;
  }
  bool HandleEvent(Event* event) override {
    log_.push_back(DescribeEvent(name_, *event));
    return TBase::HandleEvent(event);
  }

private:
  EventLog& log_;
  std::string name_;
};
using LeafProbe = Probe<Component>;
using BoxProbe = Probe<Container>;

/// The toolkit's process-wide state back to its start for each test.
class GuiTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  /// A probe added to parent (a container or the root), owned by it.
  template <class TProbe>
  TProbe* AddProbe(Container& parent, const std::string& name, TFloatRect bounds) {
    auto* probe = new TProbe(log, name, bounds);
    parent.AppendChild(probe);
    return probe;
  }
  /// An event of a type at a position, all flags clear, dispatched to the root.
  bool Send(int32_t type, int x = 0, int y = 0);

  EventLog log;
  std::unique_ptr<BaseContainer> root;
};
