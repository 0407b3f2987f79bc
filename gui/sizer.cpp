// The defaults of the sizer base.
#include "gui/sizer.h"

#include "gui/container.h"

Component* Sizer::GetNextComponent(Component*) { return nullptr; }

Component* Sizer::GetComponentAfter(Sizer*) { return nullptr; }

void Sizer::Add(Component* component, int32_t, int32_t) {
  if (container && component) container->AppendChild(component);
}

void Sizer::SetBorder(float left, float top, float right, float bottom) {
  borderLeft = left;
  borderTop = top;
  borderRight = right;
  borderBottom = bottom;
}
