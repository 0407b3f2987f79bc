// Widgets drawn under a fresh root on the OpenGL ES back end in an off-screen context, with the
// toolkit's font set to DejaVu Sans.
#pragma once

#include "assets/fonts/freetypefont.h"
#include "graphics/renderer.h"
#include "gui/base_container.h"
#include "gui/widgets/bitmap.h"
#include "tests/assets/fonts/framecapture.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/gui/widgets/widget_fixture.h"

#include <memory>

class WidgetsDrawTest : public RendererTest {
protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 260;

  void SetUp() override {
    Start({kWidth, kHeight}, {kWidth, kHeight});
    gRenderer = renderer_.get();
    ASSERT_TRUE(font_.Load(FromUTF8(kWidgetFontPath), 0xFFFFFF, false, 0, false, TPoint(), 14, 0));
    SetGuiFont(&font_);
    root_ = std::make_unique<BaseContainer>();
    root_->bounds = {0, 0, kWidth, kHeight};
  }
  void TearDown() override {
    root_.reset();
    ReleaseGrayscaleShader();
    SetGuiFont(nullptr);
    font_.Unload();
    gRenderer = nullptr;
    RendererTest::TearDown();
  }
  template <class TWidget>
  TWidget* Add(TWidget* widget, TFloatRect bounds) {
    widget->bounds = bounds;
    root_->AppendChild(widget);
    widget->Layout();
    return widget;
  }
  TImage DrawRoot() {
    return CaptureFrame(*renderer_, kWidth, kHeight, [this] {
      renderer_->SetScreenProjection();
      root_->Draw();
    });
  }

  TFreetypeFont font_;
  std::unique_ptr<BaseContainer> root_;
};
