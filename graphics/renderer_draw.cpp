// Filled triangles and rectangles, gradients, outlines and lines.
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/renderershaders.h"
#include "graphics/strokepath.h"

#include <climits>
#include <cstring>
#include <memory>

namespace {

// A position with a colour of four unnormalised bytes, the layout of "color2".
struct TColorVertex {
  // The position takes bytes 0 to 7 and the colour bytes 8 to 11, which are the offsets written as
  // numbers in the vertex layouts below.
  float x, y;
  uint8_t rgba[4];
};
// The layouts state a stride of 12, line batches copy two vertices as 24 bytes, and stroke meshes
// arrive as raw words in this form, so padding or a new field would break all three.
static_assert(sizeof(TColorVertex) == 12);

// The casts keep just the low eight bits, so callers must pass 0 to 255; 256 would become 0.
TColorVertex ColorVertex(float x, float y, int r, int g, int b, int a) {
  return {x, y, {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)}};
}

float F(int value) { return static_cast<float>(value); }

}  // namespace

// Works byte by byte on all four channels and rounds down: 0x80 times 0x80 gives 16384 / 255 = 64.
// A factor of 255 leaves a channel unchanged, and no product can spill into the next byte.
uint32_t MultiplyColors(uint32_t a, uint32_t b) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8)
    result |= (((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) / 255) << shift;
  return result;
}

// Red is the lowest byte. The top byte of color is ignored, as opacity comes from alpha: 0x0000FF
// at alpha 0.5 becomes (0.5, 0, 0, 0.5).
void TRenderer::SetPremultipliedColor(TShader& shader, uint32_t color, float alpha) {
  const float scale = alpha / 255.0f;
  shader.SetVec4("color", (color & 0xFF) * scale, ((color >> 8) & 0xFF) * scale,
                 ((color >> 16) & 0xFF) * scale, alpha);
}

// Draws an axis-aligned quad with the uniforms the caller has already set on the shader. The
// corners run clockwise on screen from the top left, the order the shared quad indices are used
// with throughout.
void TRenderer::FillCorners(TShader& shader, float x0, float y0, float x1, float y1) {
  TBuffer* buffer = NextVertexBuffer();
  if (!buffer) return;
  const float corners[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
  buffer->Upload(sizeof corners, corners);
  gGraphicsSubSystem->SetVertexLayout(TVertexAttribute{shader.GetAttributeLocation("position"), 0, 8, 2, 4, true});
  singleQuadIndices_->Bind();
  gGraphicsSubSystem->DrawIndexedTriangles(0, 6);
}

// Common path for shapes with a colour per vertex. The data must be count vertices in the 12 byte
// form of TColorVertex. A quad draws six indices whatever count says, so it needs exactly four
// vertices.
void TRenderer::DrawColorVertices(const void* vertices, int count, TColorPrimitive primitive) {
  TBuffer* buffer = NextVertexBuffer();
  if (!buffer) return;
  TShader& shader = *shaders_->color2;
  shader.Use();
  buffer->Upload(count * static_cast<int>(sizeof(TColorVertex)), vertices);
  gGraphicsSubSystem->SetVertexLayout(TVertexAttribute{shader.GetAttributeLocation("position"), 0, 12, 2, 4, true},
                                      TVertexAttribute{shader.GetAttributeLocation("color"), 8, 12, 4, 1, true});
  if (primitive == kColorQuad) {
    singleQuadIndices_->Bind();
    gGraphicsSubSystem->DrawIndexedTriangles(0, 6);
  } else if (primitive == kColorStrip) {
    // A strip of n vertices holds n - 2 triangles and is drawn as an indexed list: 6 vertices give
    // 4 triangles and 12 indices. The count must be at least 3, which DrawStrokeVertices checks.
    EnsureStripIndices(count - 2);
    gGraphicsSubSystem->DrawIndexedTriangles(0, (count - 2) * 3);
  } else if (primitive == kColorLines) {
    gGraphicsSubSystem->DrawLines(0, count);
  } else {
    gGraphicsSubSystem->DrawTriangles(0, count);
  }
}

// The points are used as given, without the half pixel shift that lines and outlines get, because
// a filled area is bounded by pixel edges.
void TRenderer::DrawTriangle(TPoint a, TPoint b, TPoint c, uint32_t color, float alpha) {
  TBuffer* buffer = NextVertexBuffer();
  if (!buffer) return;
  TShader& shader = *shaders_->color;
  SetPremultipliedColor(shader, color, alpha);
  const float corners[6] = {F(a.x), F(a.y), F(b.x), F(b.y), F(c.x), F(c.y)};
  buffer->Upload(sizeof corners, corners);
  gGraphicsSubSystem->SetVertexLayout(TVertexAttribute{shader.GetAttributeLocation("position"), 0, 8, 2, 4, true});
  gGraphicsSubSystem->DrawTriangles(0, 3);
}

// The upper two corners take the top colour and the lower two the bottom one; interpolation
// between the vertices makes the gradient.
void TRenderer::DrawGradient(const TRect& rect, uint32_t top, uint32_t bottom, float topAlpha, float bottomAlpha) {
  if (!resourcesCreated_) return;
  const float x0 = F(rect.x), y0 = F(rect.y), x1 = F(rect.x + rect.width), y1 = F(rect.y + rect.height);
  // Premultiplied, as frames blend with (one, one minus source alpha).
  auto corner = [](float x, float y, uint32_t color, float alpha) {
    // Alpha must lie in 0 to 1 for the products to fit a byte. A channel of 200 at alpha 0.5
    // becomes 100, and the alpha byte 127, as the casts round down.
    return ColorVertex(x, y, static_cast<int>((color & 0xFF) * alpha), static_cast<int>(((color >> 8) & 0xFF) * alpha),
                       static_cast<int>(((color >> 16) & 0xFF) * alpha), static_cast<int>(alpha * 255));
  };
  const TColorVertex vertices[4] = {
      corner(x0, y0, top, topAlpha),
      corner(x1, y0, top, topAlpha),
      corner(x1, y1, bottom, bottomAlpha),
      corner(x0, y1, bottom, bottomAlpha),
  };
  DrawColorVertices(vertices, 4, kColorQuad);
}

// Expects four x, y pairs in order around the shape, which need not be a rectangle after a
// transform. Both outline methods end here.
void TRenderer::DrawOutlineCorners(const float* corners, uint32_t color, float alpha) {
  TBuffer* buffer = NextVertexBuffer();
  if (!buffer) return;
  // Top, right, bottom and left edges as a line list.
  const int order[8] = {0, 1, 1, 2, 2, 3, 3, 0};
  float lines[16];
  // Each entry of order names a corner: i = 3 takes corner 2, so corners[4] and corners[5] go to
  // lines[6] and lines[7].
  for (int i = 0; i < 8; ++i) {
    lines[2 * i] = corners[2 * order[i]];
    lines[2 * i + 1] = corners[2 * order[i] + 1];
  }
  TShader* shader = shaders_->color.get();
  // While stippling is on, its two colours replace the color argument; alpha still applies.
  if (stipple_.on) {
    shader = shaders_->stipple.get();
    const uint32_t c1 = stipple_.color1, c2 = stipple_.color2;
    shader->SetVec4("color1", (c1 & 0xFF) / 255.0f, ((c1 >> 8) & 0xFF) / 255.0f, ((c1 >> 16) & 0xFF) / 255.0f, alpha);
    shader->SetVec4("color2", (c2 & 0xFF) / 255.0f, ((c2 >> 8) & 0xFF) / 255.0f, ((c2 >> 16) & 0xFF) / 255.0f, alpha);
  } else {
    shader->SetVec4("color", (color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                    ((color >> 16) & 0xFF) / 255.0f, alpha);
    shader->SetFloat("depth", gRendererShared.depth);
  }
  buffer->Upload(sizeof lines, lines);
  gGraphicsSubSystem->SetVertexLayout(TVertexAttribute{shader->GetAttributeLocation("position"), 0, 8, 2, 4, true});
  gGraphicsSubSystem->DrawLines(0, 8);
}

void TRenderer::DrawRectOutline(const TRect& rect, uint32_t color, float alpha) {
  if (!resourcesCreated_) return;
  // Through the pixel centres, so each edge lights exactly its own row or column.
  const float left = F(rect.x) + 0.5f, top = F(rect.y) + 0.5f;
  // The last covered pixel is x + width - 1: a rectangle at x 10 with width 5 has edges at 10.5
  // and 14.5, so it lights columns 10 to 14.
  const float right = F(rect.x + rect.width - 1) + 0.5f, bottom = F(rect.y + rect.height - 1) + 0.5f;
  const float corners[8] = {left, top, right, top, right, bottom, left, bottom};
  DrawOutlineCorners(corners, color, alpha);
}

// The half pixel shift is made before the transform and is therefore transformed too: at a scale
// of 2 an edge at 10.5 lands on 21.
void TRenderer::DrawRectOutlineTransformed(const TRect& rect, const TMatrix3& transform, uint32_t color, float alpha) {
  if (!resourcesCreated_) return;
  const float left = F(rect.x) + 0.5f, top = F(rect.y) + 0.5f;
  const float right = F(rect.x + rect.width - 1) + 0.5f, bottom = F(rect.y + rect.height - 1) + 0.5f;
  const float plain[8] = {left, top, right, top, right, bottom, left, bottom};
  float corners[8];
  for (int i = 0; i < 4; ++i) {
    // A row vector with a third component of 1, so that translation applies. There is no division
    // by the resulting third component, so the matrix must be affine.
    const TVector3 p = TVector3(plain[2 * i], plain[2 * i + 1], 1) * transform;
    corners[2 * i] = p.x;
    corners[2 * i + 1] = p.y;
  }
  DrawOutlineCorners(corners, color, alpha);
}

// Takes one of three ways: a stippled line is drawn at once, a plain line is drawn at once when no
// batch is on, and otherwise it is appended to the batch.
void TRenderer::DrawLine(TPoint a, TPoint b, uint32_t color, float alpha) {
  if (!resourcesCreated_) return;
  // Through the pixel centres, as the outline: an end on a pixel boundary would light the
  // column or row before it on some rasterisers.
  const float ax = F(a.x) + 0.5f, ay = F(a.y) + 0.5f, bx = F(b.x) + 0.5f, by = F(b.y) + 0.5f;
  // This comes before the batch test, so stippled lines never join a batch: its vertices carry one
  // colour each, while the stipple colours are uniforms.
  if (stipple_.on) {
    TBuffer* buffer = NextVertexBuffer();
    TShader& shader = *shaders_->stipple;
    const uint32_t c1 = stipple_.color1, c2 = stipple_.color2;
    const float s = alpha / 255.0f;
    shader.SetVec4("color1", (c1 & 0xFF) * s, ((c1 >> 8) & 0xFF) * s, ((c1 >> 16) & 0xFF) * s, alpha);
    shader.SetVec4("color2", (c2 & 0xFF) * s, ((c2 >> 8) & 0xFF) * s, ((c2 >> 16) & 0xFF) * s, alpha);
    const float ends[4] = {ax, ay, bx, by};
    buffer->Upload(sizeof ends, ends);
    gGraphicsSubSystem->SetVertexLayout(TVertexAttribute{shader.GetAttributeLocation("position"), 0, 8, 2, 4, true});
    gGraphicsSubSystem->DrawLines(0, 2);
    return;
  }
  const TColorVertex ends[2] = {
      ColorVertex(ax, ay, static_cast<int>((color & 0xFF) * alpha), static_cast<int>(((color >> 8) & 0xFF) * alpha),
                  static_cast<int>(((color >> 16) & 0xFF) * alpha), static_cast<int>(alpha * 255)),
      ColorVertex(bx, by, static_cast<int>((color & 0xFF) * alpha), static_cast<int>(((color >> 8) & 0xFF) * alpha),
                  static_cast<int>(((color >> 16) & 0xFF) * alpha), static_cast<int>(alpha * 255)),
  };
  if (!batch_->on) {
    DrawColorVertices(ends, 2, kColorLines);
    return;
  }
  // The first line of a batch fixes the shader and vertex layout that the later ones share.
  if (batch_->setUpPending) {
    TShader& shader = *shaders_->color2;
    shader.Use();
    StartBatch(kBatchLines, {shader.GetAttributeLocation("position"), 0, 12, 2, 4, true},
               {shader.GetAttributeLocation("color"), 8, 12, 4, 1, true});
  }
  // Counts vertices, not lines.
  batch_->count += 2;
  const size_t at = batch_->vertices.size();
  // Two vertices of 12 bytes fill six elements. The colour bytes are copied as raw bits into an
  // element of their own and must not be read as a number.
  batch_->vertices.resize(at + 6);
  std::memcpy(&batch_->vertices[at], ends, sizeof ends);
}

// Leaves the path open: n points give n - 1 lines, and fewer than two points draw nothing.
void TRenderer::DrawPolyline(const std::vector<TPoint>& points, uint32_t color, float alpha) {
  for (size_t i = 1; i < points.size(); ++i) DrawLine(points[i - 1], points[i], color, alpha);
}

// Unlike DrawPolyline this closes the shape and gives it a stroke 5 units wide, by building a
// triangle mesh on the CPU and passing it to DrawStrokeVertices.
void TRenderer::DrawPolygonOutline(const std::vector<TPoint>& points, uint32_t color, float alpha) {
  if (!resourcesCreated_ || points.empty()) return;
  std::vector<TStrokePoint> path;
  path.reserve(points.size() + 1);
  for (const TPoint& p : points) path.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  // Repeating the first point adds the closing edge, so three points become a path of four.
  path.push_back(path.front());
  // Not premultiplied, because DrawStrokeVertices switches to source alpha blending.
  const TStrokeColor rgba{static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                          static_cast<float>((color >> 16) & 0xFF) / 255.0f, alpha};
  // Colours and widths run parallel to the path, so they are sized after the closing point has
  // been added.
  const std::vector<TStrokeColor> colors(path.size(), rgba);
  const std::vector<double> widths(path.size(), 5.0);
  const std::unique_ptr<TStrokeMesh, void (*)(TStrokeMesh*)> mesh(NewStrokeMesh(), DeleteStrokeMesh);
  TStrokeTarget target;
  // The stroker fills the mesh here instead of drawing it, and the result is drawn below.
  target.tessellateOnly = true;
  target.mesh = mesh.get();
  TStrokeOptions options;
  options.target = &target;
  options.joint = kJointBevel;
  options.cap = kCapRound;
  StrokePath(path.data(), colors.data(), widths.data(), static_cast<int32_t>(path.size()), &options);
  DrawStrokeVertices(mesh->GetWords().data(), mesh->GetCount(), mesh->GetMode() == kStrokeStrip);
}

// Each vertex is three words: x, y and the packed colour bytes. The size check limits count to
// 178956970, so that count * 12 still fits an int in DrawColorVertices.
void TRenderer::DrawStrokeVertices(const uint32_t* words, int32_t count, bool strip) {
  // Beyond what one upload can address the mesh is not drawn at all.
  if (!resourcesCreated_ || count < (strip ? 3 : 1) || count > INT_MAX / static_cast<int32_t>(sizeof(TColorVertex)))
    return;
  // Mesh colours are not multiplied by alpha, so the blend has to do it. The early return stands
  // before this change, so the blend mode is never left altered.
  gGraphicsSubSystem->SetBlendMode(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendSameAsColor, kBlendSameAsColor);
  gGraphicsSubSystem->UnbindTextureUnit(0);
  DrawColorVertices(words, count, strip ? kColorStrip : kColorTriangles);
  // The rest of the frame blends premultiplied colours.
  gGraphicsSubSystem->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendSameAsColor, kBlendSameAsColor);
}

void TRenderer::FillRectF(float x, float y, float width, float height, uint32_t color, float alpha) {
  if (!resourcesCreated_) return;
  TShader& shader = *shaders_->color;
  SetPremultipliedColor(shader, color, alpha);
  shader.SetFloat("depth", gRendererShared.depth);
  FillCorners(shader, x, y, x + width, y + height);
}

// Differs from FillRectF in also using the top byte of color for opacity. The colour channels are
// scaled by alpha alone: 0x80FFFFFF at alpha 1 gives (1, 1, 1, 0.502).
void TRenderer::FillRectColorAlpha(float x, float y, float width, float height, uint32_t color, float alpha) {
  if (!resourcesCreated_) return;
  TShader& shader = *shaders_->color;
  const float scale = alpha / 255.0f;
  shader.SetVec4("color", (color & 0xFF) * scale, ((color >> 8) & 0xFF) * scale, ((color >> 16) & 0xFF) * scale,
                 (color >> 24) * scale);
  shader.SetFloat("depth", gRendererShared.depth);
  FillCorners(shader, x, y, x + width, y + height);
}

// Stays in force until the next call. Lines and outlines in this group of methods consult it;
// fills and gradients do not.
void TRenderer::SetStipple(bool on, uint32_t color1, uint32_t color2) { stipple_ = {on, color1, color2}; }
