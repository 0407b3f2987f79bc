// The abstract layout manager to which a container leaves the placement of its children; the
// concrete sizers hold the entries.
#pragma once

#include "base/geometry.h"
#include "gui/component.h"

#include <cstdint>

class Container;

class Sizer {
public:
  Sizer() = default;
  /// Releases nothing: the container owns the components.
  virtual ~Sizer() = default;
  Sizer(const Sizer&) = delete;
  Sizer& operator=(const Sizer&) = delete;

  /// Places the entries inside the rectangle.
  virtual void Layout() = 0;
  /// Computes minSize from the entries.
  virtual void CalcMinSize() = 0;
  virtual bool HasVisibleEntries() = 0;
  virtual void DrawDebug() = 0;
  /// The component placed after the given one; none by default.
  virtual Component* GetNextComponent(Component* component);
  /// The component placed after a nested sizer that reached its end; none by default.
  virtual Component* GetComponentAfter(Sizer* nested);
  /// Places the component in a cell (-1: the next) and makes it a child of the container.
  virtual void Add(Component* component, int32_t cell, int32_t flags);

  Container* GetContainer() const { return container; }
  void SetContainer(Container* owner) { container = owner; }
  /// Stored as given, without UI scaling.
  void SetMinSize(FloatSize size) { minSize = size; }
  FloatSize GetMinSize() const { return minSize; }
  void SetBorder(float all) { SetBorder(all, all, all, all); }
  void SetBorder(float left, float top, float right, float bottom);
  void SetVisible(bool on) { visible = on; }

  Container* container = nullptr;
  Sizer* parent = nullptr;
  TFloatRect rectangle;
  float borderLeft = 0;
  float borderTop = 0;
  float borderRight = 0;
  float borderBottom = 0;
  FloatSize minSize{kSizeNotSet, kSizeNotSet};
  bool visible = true;
};
