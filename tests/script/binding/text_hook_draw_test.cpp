// A TextRenderHook compiled from Orvex that moves its text, drawn into an off-screen frame: the
// frame differs from the unhooked one's only where the text was and where it went (ImageMagick's
// compare and trim of the two frames).
#include "script/binding/engine_types.h"
#include "script/binding/handler_lists.h"
#include "script/binding/script_text.h"
#include "script/binding/text_hooks.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/script_calls.h"
#include "script/frontend/typekeywords.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_tables.h"
#include "script/ast/type_names.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/texts/text_services.h"
#include "tests/assets/fonts/framecapture.h"
#include "tests/assets/fonts/imagemagick.h"
#include "tests/scene/texts/text_fixture.h"
#include "tests/script/runtime/test_strings.h"
#include "tests/support/support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 120;

constexpr const char* kShift = R"(class Shift : TextRenderHook {
  override bool TextRender(ActiveText text, string[] strs, int[] widths, point p, TextAlignment alignment, float alpha) {
    point moved = text.Position;
    moved.y = moved.y + 40;
    text.Position = moved;
    return false;
  }
}
class Setup {
  static void Hook() { game.TextRenderHook += new Shift(); }
}
)";

/// The texts' script slot with the Orvex render hooks only.
struct HookScripts : texts::FakeScripts {
  void CallRenderListeners(const TQelObjRef& record, const std::vector<TString>& lines, const std::vector<int>& widths,
                           TPoint& position, int32_t alignment, float alpha, bool& handled) override {
    CallTextRenderHooks(record, lines, widths, position, alignment, alpha, handled);
  }
};

class TextHookDraw : public RendererTest, protected texts::TTextWorld {
protected:
  void SetUp() override {
    Start({kWidth, kHeight}, {kWidth, kHeight});
    gRenderer = renderer_.get();
    InstallTextServices(GetRegistry().GetServices());
    context.scripts = &hookScripts_;
    ShutdownScriptEngine();
    ResetGlobalDefinitions();
    ResetTypeNames();
    ScriptTextRoutines() = {[](void* target, std::string_view text) {
                              TestString::Init(target);
                              TestString::Set(target, std::string(text));
                            },
                            [](const void* source) { return TestString::Text(source); }};
    RegisterEngineTypes(db);
    RegisterBuiltinTypeKeywords();
    InstallCodeGeneration();
    for (ClassDef* cls : CompileProgram(kShift))
      if (cls->Name() == "Setup") setup_ = cls;
    ASSERT_TRUE(setup_);
  }
  void TearDown() override {
    running.clear();
    ShutdownScriptEngine();
    RemoveCodeGeneration();
    UnloadScriptPrograms();
    ResetGlobalDefinitions();
    ScriptTextRoutines() = {};
    UninstallTextServices(GetRegistry().GetServices());
    context.fonts = nullptr;
    fonts.reset();
    gRenderer = nullptr;
    RendererTest::TearDown();
  }

  /// The frame with a text of two coloured blocks, placed at (100, 20).
  TImage DrawnText() {
    running.push_back(std::make_unique<THText>(context, Create(eActiveTexts, "record"), Text("AB"), nullptr,
                                               TQelObjRef(), 0, blocks_, TPoint(100, 20), false, false));
    TGText& text = *running.back();
    return CaptureFrame(*renderer_, kWidth, kHeight, [&] { GetRegistry().GetServices().textDrawing.Get()->Draw(&text, RTransform{}, 1.0f); });
  }

  std::string WritePng(const TImage& image, const std::string& name) {
    const std::string raw = dir_.File(name + ".rgb"), png = dir_.File(name + ".png");
    std::ofstream out(raw, std::ios::binary);
    for (const TPixel& pixel : image.pixels) out.write(reinterpret_cast<const char*>(pixel.data()), 3);
    out.close();
    RunImageMagick("convert", "-size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                                  " -depth 8 'rgb:" + raw + "' 'png:" + png + "'");
    return png;
  }

  void MakeBlocksFont() {
    const std::string a = dir_.File("a.png"), b = dir_.File("b.png"), both = dir_.File("letters.png");
    ASSERT_TRUE(MakeBlockPicture(a, {10, 12}, "#ff4020"));
    ASSERT_TRUE(MakeBlockPicture(b, {6, 12}, "#20ff40"));
    ASSERT_TRUE(AppendPictures({a, b}, both));
    blocks_ = Create(eFonts, "blocks");
    blocks_.SetRectList(fFontLetters, {TRect(0, 0, 10, 12), TRect(10, 0, 6, 12)}, smChangedSilent);
    blocks_.SetString(fFontAlphabet, L"AB", smChangedSilent);
    blocks_.SetInt(fFontSpaceWidth, 6, smChangedSilent);
    TSprite sprite;
    sprite.GetPath() = TCharString(both.c_str());
    blocks_.SetSprite(fFontSprite, sprite, smChangedSilent);
  }

  HookScripts hookScripts_;
  TestStringsInstalled strings_;
  testsupport::TempDir dir_;
  TQelObjRef blocks_;
  ClassDef* setup_ = nullptr;
};

TEST_F(TextHookDraw, AHookMovingTheTextChangesTheFrameOnlyWhereTheTextWasAndWent) {
  MakeBlocksFont();
  const std::string plain = WritePng(DrawnText(), "plain");
  CallMember(*setup_, "Hook", 0, 0);
  ASSERT_EQ(TextRenderHooks().entries.size(), 1u);
  const std::string hooked = WritePng(DrawnText(), "hooked");
  // The text as the unhooked frame shows it: its box of opaque blocks.
  int width = 0, height = 0, x = 0, y = 0;
  const std::string text = RunImageMagick("convert", "'" + plain + "' -trim -format '%w %h %X %Y' info:");
  ASSERT_EQ(std::sscanf(text.c_str(), "%d %d %d %d", &width, &height, &x, &y), 4) << text;
  EXPECT_EQ(TPoint(x, y), TPoint(100, 20));
  // compare prints the count of differing pixels on standard error; the shell hands it on.
  const std::string differing =
      RunImageMagick("compare", "-metric AE '" + plain + "' '" + hooked + "' null: 2>&1; true");
  EXPECT_EQ(std::atoi(differing.c_str()), 2 * width * height) << differing;
  // What differs is the text's box and the same box 40 rows lower.
  const std::string box = RunImageMagick(
      "convert", "'" + plain + "' '" + hooked + "' -compose difference -composite -trim -format '%w %h %X %Y' info:");
  EXPECT_EQ(box, std::to_string(width) + " " + std::to_string(height + 40) + " +100 +20") << box;
}

}  // namespace
