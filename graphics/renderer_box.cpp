// Filled boxes, which the fades of the transitions draw.
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/renderershaders.h"

void TRenderer::DrawBox(const TRect& rect, uint32_t color, float alpha) {
  if (!resourcesCreated_) return;
  TBuffer* buffer = NextVertexBuffer();
  TShader& shader = *shaders_->color;
  // Frames blend with (one, one minus source alpha), so the colour goes in premultiplied.
  const float scale = alpha / 255.0f;
  shader.SetVec4("color", (color & 0xFF) * scale, ((color >> 8) & 0xFF) * scale, ((color >> 16) & 0xFF) * scale,
                 alpha);
  shader.SetFloat("depth", gRendererShared.depth);
  const float x0 = static_cast<float>(rect.x), y0 = static_cast<float>(rect.y);
  const float x1 = static_cast<float>(rect.x + rect.width), y1 = static_cast<float>(rect.y + rect.height);
  const float corners[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
  buffer->Upload(sizeof corners, corners);
  gGraphicsSubSystem->SetVertexLayout(TVertexAttribute{shader.GetAttributeLocation("position"), 0, 8, 2, 4, true});
  singleQuadIndices_->Bind();
  gGraphicsSubSystem->DrawIndexedTriangles(0, 6);
}
