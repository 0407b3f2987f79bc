// The abstract layout manager to which a container leaves the placement of its children; the
// concrete sizers hold the entries.
#pragma once

#include "base/geometry.h"
#include "gui/component.h"

#include <cstdint>

class Container;

/// A component's style margins; zero for a component without a style part.
struct SizerMargins {
  float left = 0, top = 0, right = 0, bottom = 0;
};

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
  /// The cell given by the parent sizer; a top sizer works in its container's bounds.
  TFloatRect rectangle;
  float borderLeft = 0;
  float borderTop = 0;
  float borderRight = 0;
  float borderBottom = 0;
  FloatSize minSize{kSizeNotSet, kSizeNotSet};
  bool visible = true;

protected:
  /// The room inside the borders: of the container for a top sizer, of the cell otherwise.
  TFloatRect Area() const;
  /// The cell itself, or the container's size at 0, 0 for a top sizer.
  TFloatRect Cell() const;
  /// Gives the nested sizer this sizer's container and makes this its parent.
  void Nest(Sizer* nested);
  /// Sets the cell of a nested sizer and lays it out.
  static void PlaceSizer(Sizer* nested, const TFloatRect& cell);
  /// Places a component in the cell shrunk by its margins and lays it out.
  static void PlaceComponent(Component* component, const TFloatRect& cell, const SizerMargins& margins);
  /// The outline of the own rectangle; a top sizer first takes its container's size.
  void DrawDebugOutline();
  /// The component's own debug picture and its "c" minimum label.
  static void DrawComponentDebug(Component* component);
  /// The nested sizer's tinted box, its own picture and its "q" minimum label.
  static void DrawNestedDebug(Sizer* nested);
  /// The nested sizer's picture when there is one, else the component's.
  static void DrawEntryDebug(Component* component, Sizer* nested);
};

class CssSkinnedObject;

/// The component's style part, null when it has none; looked up once, when it is added.
const CssSkinnedObject* SkinnedPartOf(const Component* component);
SizerMargins MarginsOf(const CssSkinnedObject* styled);
/// The minimum size with the margins added where it is set.
FloatSize MinSizeWithMargins(FloatSize minimum, const SizerMargins& margins);
/// The sum of two sizes, unset when either is.
float AddUnlessUnset(float a, float b);
