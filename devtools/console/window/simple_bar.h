// A container drawn on its own style face, under its children: the console's statistics bar.
#pragma once

#include "gui/container.h"
#include "gui/css_skinned_object.h"

class SimpleBar : public Container, public CssSkinnedObject {
public:
  explicit SimpleBar(const char* styleClass) : Container(styleClass) {}
  void Draw() override;
};
