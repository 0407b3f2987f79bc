// Replays an event script on a text box and prints its text, cursor, rows and lines: the
// tool behind the text box's golden table. One command a line:
//   size W H | wrap | single | disable | text T | caret C | select A B | clip T
//   key NAME [shift] [sys] [alt] | type T [sys] [alt] | click X Y [shift] | drag X Y | release
//   double X Y | highlight T | print | index | walk T | serve PATH
// serve PATH answers other programs' clipboard requests until PATH exists (a minute at most).
// index prints the byte-to-row index as runs "first-last:row"; walk prints T's character
// lengths walked forwards, then backwards from its end, then its character count.
// Every text change and every edit's callback is printed as it happens. T is the rest of the line with \n, \r, \t, \\ and \xHH escapes. Rows are measured in
// DejaVu Sans Mono at 10 pixels (6 pixels a character, 12 a row).
#include "base/tstring.h"
#include "gui/base_container.h"
#include "gui/skin_services.h"
#include "gui/widgets/text_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::string Unescape(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\' || i + 1 >= in.size()) {
      out += in[i];
      continue;
    }
    const char c = in[++i];
    if (c == 'n') out += '\n';
    else if (c == 'r') out += '\r';
    else if (c == 't') out += '\t';
    else if (c == 'x' && i + 2 < in.size()) {
      out += static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else out += c;
  }
  return out;
}

std::string Escape(const std::string& in) {
  std::string out;
  char hex[8];
  for (const char c : in) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\\') out += "\\\\";
    else if (byte < 0x20 || byte >= 0x7F) {
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else out += c;
  }
  return out;
}

const std::map<std::string, int32_t> kKeys = {
    {"backspace", kKeyBackspace}, {"tab", kKeyTab},   {"end", kKeyEnd},       {"home", kKeyHome},
    {"delete", kKeyDelete},       {"left", kKeyLeftArrow}, {"right", kKeyRightArrow}, {"up", kKeyUpArrow},
    {"down", kKeyDownArrow},      {"return", kKeyReturn}, {"a", kKeyA},       {"c", kKeyA + 2},
    {"v", kKeyA + 21},            {"x", kKeyA + 23}};

void Print(const TextBox& box) {
  const TextCursor& c = box.carets.front();
  std::cout << "text \"" << Escape(box.text) << "\" caret " << c.caret << " selection " << c.selectionStart << " "
            << c.selectionEnd << " column " << c.column << "\n";
  for (const TextRow& row : box.rows)
    std::cout << "  row " << row.start << " " << row.length << " " << row.line << "\n";
  for (const TextLine& line : box.lines) std::cout << "  line " << line.start << " " << line.length << "\n";
}

void PrintIndex(const TextBox& box) {
  std::cout << "index";
  size_t row = 0;
  for (uint64_t at = 0; at < box.text.size(); ++at) {
    if (!box.FindRowOfByte(at, &row)) {
      std::cout << " unindexed " << at;
      break;
    }
    uint64_t last = at;
    size_t next = 0;
    while (last + 1 < box.text.size() && box.FindRowOfByte(last + 1, &next) && next == row) ++last;
    std::cout << " " << at << "-" << last << ":" << row;
    at = last;
  }
  std::cout << (box.FindRowOfByte(box.text.size(), &row) ? " end indexed" : "") << "\n";
}

void PrintWalk(const std::string& text) {
  std::cout << "walk";
  for (uint64_t at = 0; at < text.size(); at += UTF8CharLength(text.c_str() + at))
    std::cout << " " << UTF8CharLength(text.c_str() + at);
  std::cout << " back";
  for (uint64_t at = text.size(); at > 0; at -= UTF8PrevCharLength(text, at))
    std::cout << " " << UTF8PrevCharLength(text, at);
  std::cout << " count " << UTF8CountChars(text, 0, text.size()) << "\n";
}

/// The modifier words after the command's arguments.
void ReadModifiers(std::istringstream& words, Event& event) {
  for (std::string word; words >> word;) {
    event.shift = event.shift || word == "shift";
    event.control = event.control || word == "sys";
    event.alt = event.alt || word == "alt";
  }
}

int Replay(std::istream& script, TextBox& box) {
  std::string line;
  for (int number = 1; std::getline(script, line); ++number) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    const std::string rest = line.size() > command.size() + 1 ? line.substr(command.size() + 1) : "";
    Event event;
    if (command.empty() || command[0] == '#') continue;
    if (command == "size") {
      words >> box.bounds.width >> box.bounds.height;
      box.RebuildLines();
    } else if (command == "wrap") {
      box.SetWordWrap();
    } else if (command == "single") {
      box.SetSingleLine();
    } else if (command == "disable") {
      box.Disable();
    } else if (command == "text") {
      box.SetText(Unescape(rest));
    } else if (command == "caret") {
      words >> box.carets.front().caret;
    } else if (command == "select") {
      words >> box.carets.front().selectionStart >> box.carets.front().selectionEnd;
    } else if (command == "clip") {
      SDL_SetClipboardText(Unescape(rest).c_str());
    } else if (command == "key") {
      std::string name;
      words >> name;
      if (!kKeys.count(name)) {
        std::cerr << "line " << number << ": unknown key " << name << "\n";
        return 1;
      }
      event.type = kEventKeyDown;
      event.code = kKeys.at(name);
      ReadModifiers(words, event);
      box.HandleEvent(&event);
      if (event.code == kKeyReturn) {
        event.type = kEventTextInput;
        event.code = 13;
        box.HandleEvent(&event);
      }
    } else if (command == "type") {
      std::string typed;
      words >> typed;
      ReadModifiers(words, event);
      event.type = kEventTextInput;
      for (const wchar_t unit : FromUTF8(Unescape(typed))) {
        event.code = static_cast<int32_t>(unit);
        box.HandleEvent(&event);
      }
    } else if (command == "click" || command == "drag" || command == "double" || command == "release") {
      words >> event.x >> event.y;
      ReadModifiers(words, event);
      event.type = command == "click" ? kEventLeftDown : command == "drag" ? kEventMouseMove
                   : command == "double" ? kEventDoubleClick : kEventLeftUp;
      event.left = command == "drag";
      box.HandleEvent(&event);
    } else if (command == "highlight") {
      box.HighlightAll(Unescape(rest));
      for (const TextHighlight& h : box.highlights) std::cout << "  highlight " << h.start << " " << h.end << "\n";
    } else if (command == "serve") {
      std::cout.flush();
      const uint64_t until = SDL_GetTicks64() + 60000;
      while (!std::ifstream(rest) && SDL_GetTicks64() < until) {
        SDL_PumpEvents();
        SDL_Delay(10);
      }
    } else if (command == "index") {
      PrintIndex(box);
    } else if (command == "walk") {
      PrintWalk(Unescape(rest));
    } else if (command == "print") {
      Print(box);
      std::cout.flush();
    } else {
      std::cerr << "line " << number << ": unknown command " << command << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: textbox-replay SCRIPT\n";
    return 2;
  }
  std::ifstream script(argv[1]);
  if (!script) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 2;
  }
  // The clipboard needs a video driver; without a display the off-screen one keeps it in SDL.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) std::cerr << "no SDL video: " << SDL_GetError() << "\n";
  TFreetypeFont font;
  if (!font.Load(FromUTF8(kFontPath), 0xFFFFFF, false, 0, false, TPoint(), 10, 0)) {
    std::cerr << "cannot load " << kFontPath << "\n";
    return 2;
  }
  font.lineHeight = 12;
  SetGuiFont(&font);
  int result = 0;
  {
    BaseContainer root;
    root.bounds = {0, 0, 1000, 1000};
    auto* box = new TextBox;
    box->bounds = {0, 0, 1000, 100};
    root.AppendChild(box);
    box->FireChangeEvent();
    box->textChangedHandlers.push_back([](const TextChange& change) {
      std::cout << "change " << (change.removed ? "removed " : "inserted ") << change.position << " "
                << change.length << " \"" << Escape(change.text) << "\"\n";
    });
    box->changedHandlers.push_back([] { std::cout << "edited\n"; });
    result = Replay(script, *box);
  }
  SetGuiFont(nullptr);
  SDL_Quit();
  return result;
}
