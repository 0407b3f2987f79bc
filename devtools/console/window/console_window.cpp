// The console window's construction, its build on the first shown frame and its drawing.
#include "devtools/console/window/console_window.h"

#include "assets/fonts/freetypefont.h"
#include "assets/pictures/pictureio.h"
#include "base/configfile.h"
#include "base/filename.h"
#include "base/log.h"
#include "base/matrix.h"
#include "base/path.h"
#include "data/sprite.h"
#include "devtools/console/window/console_pages.h"
#include "devtools/console/window/log_view.h"
#include "devtools/console/window/simple_bar.h"
#include "devtools/debugger/editor/console_resources.h"
#include "devtools/debugger/editor/editor_theme.h"
#include "gui/align_sizer.h"
#include "gui/base_container.h"
#include "gui/skin.h"
#include "gui/widgets/dialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/notebook.h"
#include "gui/widgets/simple_widgets.h"
#include "gui/widgets/switchable.h"

#include <cstdio>

namespace {

// Kept for the run once built, never destroyed at exit: their textures belong to a renderer that
// is gone by then.
Skin* gConsoleSkin = nullptr;
// Build makes the cursor picture only when there is none, while it replaces the skin each time.
TPictureIO* gCursorPicture = nullptr;

// The dialog's share of the window in both directions: 1280 by 720 gives a dialog of 896 by 504.
constexpr float kDialogShare = 0.7f;
constexpr float kTabBarWidth = 300;
constexpr int kStatsBarHeight = 25;
constexpr int kDefaultFontSize = 15;
constexpr int kLargestFontSize = 200;

// One entry of the tab bar: its label, the window method that opens the page, and its key.
struct TTab {
  const char* text;
  void (TConsoleGUI::*show)();
  char hotkey;  // 0: none
};

// The order is that of the tab buttons, so a page's index for BeginPage must be its position here,
// counted from 0. The first entry is the page opened by BuildDialog. An entry put in between
// shifts the indices of those after it.
constexpr TTab kTabs[] = {
    {"Overview", &TConsoleGUI::ShowOverviewPage, 'o'},
    {"Log", &TConsoleGUI::ShowLogPage, 'l'},
    {"Scenes", &TConsoleGUI::ShowScenesPage, 's'},
    {"Characters", &TConsoleGUI::ShowCharactersPage, 'c'},
    {"Items", &TConsoleGUI::ShowItemsPage, 'i'},
    {"Values", &TConsoleGUI::ShowValuesPage, 'v'},
    {"Conditions", &TConsoleGUI::ShowConditionsPage, 'k'},
    {"Actions", &TConsoleGUI::ShowActionsPage, 'a'},
    {"Sounds", &TConsoleGUI::ShowSoundsPage, 'u'},
    {"Animations", &TConsoleGUI::ShowAnimationsPage, 'n'},
    {"Textures", &TConsoleGUI::ShowTexturesPage, 'x'},
    {"Lua Execute", &TConsoleGUI::ShowLuaExecutePage, 'e'},
    {"Lua Handlers", &TConsoleGUI::ShowLuaHandlersPage, 0},
    {"Lua Errors", &TConsoleGUI::ShowLuaErrorsPage, 0},
    {"Frame Capture", &TConsoleGUI::ShowFrameCapturePage, 0},
};

// The format must take exactly one double. A text over 63 characters is cut off.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

TString DevToolsFile(const std::string& name) {
  return NormalizePath(GetDevToolsDir()) + L"skins/lua/" + FromUTF8(name);
}

}  // namespace

// The order of the texts must match the labels array in UpdateStatistics, which pairs them by
// index. The shift by 20 gives whole mebibytes: 157286400 bytes show as "150M". A frame time of
// 16.66 shows as "16.7ms".
std::vector<std::string> ConsoleFigureTexts(const TConsoleFigures& figures) {
  char memory[32];
  std::snprintf(memory, sizeof memory, "%dM", static_cast<int>(figures.videoBytes >> 20));
  return {Format("%.1fms", figures.frameMs), memory, Format("%.2f%% ", figures.loadPercent)};
}

void ResetConsoleWindowGlobals() {
  // Cleared before the delete so that gSkin never points to a freed skin; a skin set by someone
  // else stays. A null gSkin is also what makes Draw call Build.
  if (gSkin == gConsoleSkin) gSkin = nullptr;
  delete gConsoleSkin;
  gConsoleSkin = nullptr;
  delete gCursorPicture;
  gCursorPicture = nullptr;
  ConsoleFont().Unload();
  ConsoleFontPath().clear();
  ResetConditionsPageState();
  RestartLogView();
}

// Sets folders and opens the settings but makes no widgets besides the root; those wait for Build.
// The file name is appended to configDir directly, so configDir must end with a separator.
TConsoleGUI::TConsoleGUI(TConsoleWindowHost& host, const TString& resourcesDir, const TString& configDir)
    : root(std::make_unique<BaseContainer>()), host_(host) {
  SetDevToolsDir(ToUTF8(resourcesDir));
  SetDevResourceBaseDir(resourcesDir);
  settings = std::make_unique<TConfigFile>(wxFileName(configDir + L"qeleditor.ini"), false);
}

// Defined here, where BaseContainer and TConfigFile are complete types, as the unique pointers
// need for deleting them.
TConsoleGUI::~TConsoleGUI() = default;

void TConsoleGUI::Build() {
  // A scale of zero or less counts as 1, which also keeps the divisions below from dividing by
  // zero.
  const float scale = host_.GetUiScale() > 0 ? host_.GetUiScale() : 1.0f;
  const TSize surface = host_.GetSurfaceSize();
  width = static_cast<int>(static_cast<float>(surface.width) / scale);
  height = static_cast<int>(static_cast<float>(surface.height) / scale);
  root->SetSize(width, height);

  TString fontName;
  settings->ReadString(L"Settings/Font", fontName, L"DejaVuSansMono.ttf");
  TString themeName;
  settings->ReadString(L"Settings/Colors", themeName, L"");
  int fontSize = kDefaultFontSize;
  settings->ReadInt(L"Settings/FontSize", fontSize);
  // Sizes from 1 to 200 are taken; 0 or 250 gives 15 instead. The warning depends on the log
  // level, the replacement does not.
  if (fontSize < 1 || fontSize > kLargestFontSize) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"qeleditor.ini: font size %d is out of range, %d is used", fontSize, kDefaultFontSize);
    fontSize = kDefaultFontSize;
  }

  ConsoleSkinNumber() = 0;
  delete gConsoleSkin;
  gConsoleSkin = new Skin();
  // Set before any widget is made, so the building steps below find the skin; from now on Draw no
  // longer calls Build.
  gSkin = gConsoleSkin;
  gSkin->SetScale(scale);
  gSkin->SetSkinDir(ToUTF8(NormalizePath(FromUTF8(GetSkinPngDir() + "../"))));
  gSkin->SetSkinId(ConsoleSkinNumber());
  gSkin->Load("skin.xml");
  LoadConsoleFont(ToUTF8(fontName), fontSize, scale);
  if (!themeName.empty()) LoadEditorTheme(ToUTF8(DevToolsFile(ToUTF8(themeName))));

  BuildRootLayout();
  BuildDialog();
  if (!gCursorPicture) {
    TSprite sprite;
    sprite.GetPath() = TCharString(ToUTF8(NormalizePath(FromUTF8(GetSkinPngDir() + "../cursor.png"))).c_str());
    gCursorPicture = new TPictureIO(sprite, false);
  }
  // At the first SetSize the root was still empty; this one applies the size with the bar and the
  // dialog in place.
  root->SetSize(width, height);
}

void TConsoleGUI::LoadConsoleFont(const std::string& fontName, int fontSize, float scale) {
  ConsoleFontPath() = ToUTF8(DevToolsFile(fontName));
  TFreetypeFont& font = ConsoleFont();
  // A font that fails to load draws nothing; the window works on without it.
  font.Load(FromUTF8(ConsoleFontPath()), 0xFFFFFF, false, 0xFF0000, false, TPoint(1, 1),
            scale * static_cast<float>(fontSize), 10);
  // Set whether or not the file could be loaded.
  font.lcd = true;
}

void TConsoleGUI::BuildRootLayout() {
  auto* column = new AlignSizer(AlignSizer::kVertical);
  root->SetSizer(column);
  auto* topRow = new AlignSizer(AlignSizer::kHorizontal);
  column->AddSizer(topRow, -1, 0);
  // The free area is filled with EmptySpace, not left bare: DrawCursor recognises it by this type
  // and draws no cursor there.
  column->Add(new EmptySpace(static_cast<int32_t>(kSizeNotSet), static_cast<int32_t>(kSizeNotSet)), 0, 1);
  statsBar = new SimpleBar("menubar");
  statsBar->minSize.height = kStatsBarHeight;
  statsBar->baseMinSize.height = kStatsBarHeight;
  topRow->Add(statsBar, 0, 1);
  topRow->Add(new EmptySpace(static_cast<int32_t>(kSizeNotSet), kStatsBarHeight), 1, 1);
  auto* labels = new AlignSizer(AlignSizer::kHorizontal);
  statsBar->SetSizer(labels);
  // The starting texts have the width of usual figures, so the first layout already leaves room
  // for them. In a monospaced font "16.7ms" fits the place of "00.0ms", while "120.5ms" makes
  // UpdateStatistics lay out again.
  frameTimeLabel = new Label("00.0ms");
  memoryLabel = new Label("000M");
  loadLabel = new Label("00.00%");
  for (Label* label : {frameTimeLabel, memoryLabel, loadLabel}) labels->Add(label, -1, 0);
}

void TConsoleGUI::BuildDialog() {
  auto* dialog = new Dialog();
  dialog->SetBounds({0, 0, static_cast<float>(kDialogShare * width), static_cast<float>(kDialogShare * height)});
  dialog->Show(*root);
  dialog->SetClosable(false);
  dialog->SetTitle("Console");
  auto* row = new AlignSizer(AlignSizer::kHorizontal);
  dialog->SetContentSizer(row);
  tabBar = new TabBar(true, "sidetab", "sidebutton");
  // Starts with an empty container, which the first ShowPage replaces.
  pageHost = new SwitchableComponent(new Container(""), true);
  row->Add(tabBar, -1, 0);
  row->Add(pageHost, -1, 0);
  tabBar->SetMinSize(kTabBarWidth, kSizeNotSet);
  // Each callback holds this window and a copy of the method pointer, so the window must outlive
  // its buttons.
  for (const TTab& tab : kTabs)
    tabBar->AddButton(new TabButton(tab.text, "sidebutton", [this, show = tab.show] { (this->*show)(); }, 0));
  const std::vector<Component*> buttons = tabBar->GetChildren();
  // Opens the first page the way a click would. tabBar with its buttons and pageHost must exist by
  // now, as BeginPage and ShowPage use them, and the layout below then takes in the page as well.
  if (!buttons.empty())
    for (const std::function<void()>& click : static_cast<TabButton*>(buttons[0])->clickCallbacks) click();
  dialog->Layout();
  // Pairs buttons and entries by position, so 'o' goes to the Overview button; entries with hotkey
  // 0 get no key.
  for (size_t i = 0; i < buttons.size() && i < std::size(kTabs); ++i)
    if (kTabs[i].hotkey) hotkeys.emplace_back(kTabs[i].hotkey, static_cast<TabButton*>(buttons[i]));
}

void TConsoleGUI::UpdateStatistics() {
  const std::vector<std::string> texts = ConsoleFigureTexts(host_.GetFigures());
  bool grown = false;
  Label* labels[] = {frameTimeLabel, memoryLabel, loadLabel};
  for (size_t i = 0; i < std::size(labels); ++i) {
    // An unchanged text is skipped, so most of the work falls away in frames where the figures
    // stand still.
    if (labels[i]->GetText() == texts[i]) continue;
    labels[i]->SetText(texts[i]);
    // Compares the new text's needed width with the bounds of the last layout. A shorter text
    // keeps its wider place, and several grown labels share one layout.
    grown = grown || labels[i]->minSize.width + labels[i]->HorizontalPadding() > labels[i]->bounds.width;
  }
  // A figure wider than its label's last layout would run into the next one.
  if (grown) root->Layout();
}

void TConsoleGUI::DrawCursor() {
  const TPoint mouse = input.GetMousePosition();
  // Over free area no cursor is drawn. Where there is no component at all the cast gives null and
  // the cursor does appear.
  if (dynamic_cast<EmptySpace*>(root->GetComponentAt(static_cast<float>(mouse.x), static_cast<float>(mouse.y))))
    return;
  if (!gCursorPicture) return;
  gCursorPicture->SetPosition(mouse);
  gCursorPicture->Draw(TMatrix3(), 0xffffffff, nullptr, 1.0f, 1.0f);
}

void TConsoleGUI::Draw() {
  if (shown) {
    // True on the first shown frame and again after ResetConsoleWindowGlobals has cleared the
    // skin.
    if (!gSkin) Build();
    const TSize surface = host_.GetSurfaceSize();
    if (width != surface.width || height != surface.height) {
      width = surface.width;
      height = surface.height;
      root->SetSize(width, height);
    }
    // The page's update and the statistics run before the root is drawn, so that the frame shows
    // their new values; the cursor comes last to lie on top.
    if (pageUpdateEnabled && pageUpdate) pageUpdate();
    UpdateStatistics();
    root->Draw();
    DrawCursor();
  } else if (showStats && statsBar) {
    UpdateStatistics();
    // The bar is drawn here without its parents, so its own position has to be set as the offset.
    // The old offset is put back for whatever draws next. As statsBar is made by Build, this
    // branch does nothing until the window has been shown once.
    const TFloatPoint saved = DrawOffset;
    DrawOffset = statsBar->GetPosition();
    statsBar->Draw();
    DrawOffset = saved;
  }
}
