// sizer-dump [FILE]: lays out a described tree of sizers in one container, without a window,
// and prints every component's "NAME x y w h" in the order described, then every sizer's
// "sizer N minWidth minHeight" (N counts the sizers as they open, the top one 0).
//
// One item a line; "#" starts a comment. The first line is "box WIDTH HEIGHT". A sizer opens
// with "row", "column", "grid" or "form" and closes with "end"; "comp NAME" is a component.
// Words after the kind: "min W H" (a component's minimum; 10000 is unset), "margins L T R B"
// (a component's style margins), "border L T R B" (a sizer's), "hidden", "place POSITION GROUP"
// (in a row or column), "cell ROW COLUMN" (in a grid), "label NAME W H" (in a form: the row's
// label and its minimum), "margin M", "gap G", "columns N" (a form's). "single" turns the open
// grid into one column.
#include "gui/align_sizer.h"
#include "gui/container.h"
#include "gui/css_skinned_object.h"
#include "gui/form_sizer.h"
#include "gui/grid_sizer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class DumpComponent : public Component, public CssSkinnedObject {
public:
  explicit DumpComponent(std::string name) : Component("dump"), name(std::move(name)) {}
  std::string name;
};

struct Words {
  float min[2] = {kSizeNotSet, kSizeNotSet};
  float margins[4] = {0, 0, 0, 0};
  float border[4] = {0, 0, 0, 0};
  bool hidden = false;
  int32_t place[2] = {-1, 0};
  int32_t cell[2] = {0, 0};
  std::string label;
  float labelMin[2] = {kSizeNotSet, kSizeNotSet};
  int32_t margin = 0, gap = 0;
  int32_t columns = -1;  ///< -1: left as the form sizer starts
};

bool ReadWords(std::istringstream& in, Words& w, std::string& error) {
  for (std::string word; in >> word;) {
    bool ok = true;
    if (word == "min") ok = static_cast<bool>(in >> w.min[0] >> w.min[1]);
    else if (word == "margins") ok = static_cast<bool>(in >> w.margins[0] >> w.margins[1] >> w.margins[2] >> w.margins[3]);
    else if (word == "border") ok = static_cast<bool>(in >> w.border[0] >> w.border[1] >> w.border[2] >> w.border[3]);
    else if (word == "hidden") w.hidden = true;
    else if (word == "place") ok = static_cast<bool>(in >> w.place[0] >> w.place[1]);
    else if (word == "cell") ok = static_cast<bool>(in >> w.cell[0] >> w.cell[1]);
    else if (word == "label") ok = static_cast<bool>(in >> w.label >> w.labelMin[0] >> w.labelMin[1]);
    else if (word == "margin") ok = static_cast<bool>(in >> w.margin);
    else if (word == "gap") ok = static_cast<bool>(in >> w.gap);
    else if (word == "columns") ok = static_cast<bool>(in >> w.columns);
    else {
      error = "unknown word \"" + word + "\"";
      return false;
    }
    if (!ok) {
      error = "missing numbers after \"" + word + "\"";
      return false;
    }
  }
  return true;
}

class Builder {
public:
  explicit Builder(Container& box) : box_(box) {}

  bool Line(const std::string& text, std::string& error) {
    std::istringstream in(text.substr(0, text.find('#')));
    std::string kind;
    if (!(in >> kind)) return true;
    if (kind == "box") {
      float w = 0, h = 0;
      if (!(in >> w >> h)) return Fail(error, "box needs a width and a height");
      box_.bounds = {0, 0, w, h};
      return true;
    }
    if (kind == "end") {
      if (open_.empty()) return Fail(error, "end without an open sizer");
      open_.pop_back();
      return true;
    }
    if (kind == "single") {
      auto* grid = open_.empty() ? nullptr : dynamic_cast<GridSizer*>(open_.back());
      if (!grid) return Fail(error, "single outside a grid");
      grid->MakeSingleColumn();
      return true;
    }
    std::string name;
    if (kind == "comp" && !(in >> name)) return Fail(error, "comp needs a name");
    Words w;
    if (!ReadWords(in, w, error)) return false;
    if (kind == "comp") return AddComponent(name, w, error);
    Sizer* sizer = MakeSizer(kind, w);
    if (!sizer) return Fail(error, "unknown kind \"" + kind + "\"");
    sizer->SetBorder(w.border[0], w.border[1], w.border[2], w.border[3]);
    if (open_.empty()) {
      if (box_.GetSizer()) return Fail(error, "a second top sizer");
      box_.SetSizer(sizer);
    } else if (!Attach(sizer, w, error)) {
      delete sizer;
      return false;
    }
    sizers.push_back(sizer);
    open_.push_back(sizer);
    return true;
  }

  bool Finish(std::string& error) const {
    if (!open_.empty()) return Fail(error, "a sizer is not closed");
    if (!box_.GetSizer()) return Fail(error, "no sizer");
    return true;
  }

  std::vector<DumpComponent*> components;
  std::vector<Sizer*> sizers;

private:
  static bool Fail(std::string& error, const std::string& text) {
    error = text;
    return false;
  }

  static Sizer* MakeSizer(const std::string& kind, const Words& w) {
    if (kind == "row") return new AlignSizer(AlignSizer::kHorizontal);
    if (kind == "column") return new AlignSizer(AlignSizer::kVertical);
    if (kind == "grid") return new GridSizer;
    if (kind != "form") return nullptr;
    auto* form = new FormSizer;
    form->SetMargin(w.margin);
    form->SetGap(w.gap);
    if (w.columns != -1) form->maxColumns = w.columns;
    return form;
  }

  DumpComponent* Make(const std::string& name, const float* min) {
    auto* component = new DumpComponent(name);
    component->minSize = {min[0], min[1]};
    components.push_back(component);
    return component;
  }

  /// The row's label of a form, or null.
  DumpComponent* Label(const Words& w) { return w.label.empty() ? nullptr : Make(w.label, w.labelMin); }

  bool Attach(Sizer* sizer, const Words& w, std::string& error) {
    Sizer* into = open_.back();
    if (auto* align = dynamic_cast<AlignSizer*>(into)) align->AddSizer(sizer, w.place[0], w.place[1]);
    else if (auto* grid = dynamic_cast<GridSizer*>(into)) grid->AddSizer(sizer, w.cell[0], w.cell[1], 0);
    else if (auto* form = dynamic_cast<FormSizer*>(into)) form->AddSizerRow(sizer, Label(w));
    else return Fail(error, "no sizer to nest in");
    return true;
  }

  bool AddComponent(const std::string& name, const Words& w, std::string& error) {
    if (open_.empty()) return Fail(error, "a component outside a sizer");
    DumpComponent* component = Make(name, w.min);
    component->marginLeft = w.margins[0];
    component->marginTop = w.margins[1];
    component->marginRight = w.margins[2];
    component->marginBottom = w.margins[3];
    component->SetVisible(!w.hidden);
    Sizer* into = open_.back();
    if (auto* align = dynamic_cast<AlignSizer*>(into)) align->Add(component, w.place[0], w.place[1]);
    else if (auto* grid = dynamic_cast<GridSizer*>(into)) grid->Add(component, w.cell[0], w.cell[1], 0);
    else if (auto* form = dynamic_cast<FormSizer*>(into)) form->AddRow(component, Label(w));
    return true;
  }

  Container& box_;
  std::vector<Sizer*> open_;
};

}  // namespace

int main(int argc, char** argv) {
  std::ifstream file;
  if (argc > 1) {
    file.open(argv[1]);
    if (!file) {
      std::fprintf(stderr, "sizer-dump: cannot read %s\n", argv[1]);
      return 1;
    }
  }
  std::istream& in = argc > 1 ? static_cast<std::istream&>(file) : std::cin;
  auto box = std::make_unique<Container>("box");
  Builder builder(*box);
  std::string error;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!builder.Line(line, error)) {
      std::fprintf(stderr, "sizer-dump: line %d: %s\n", number, error.c_str());
      return 1;
    }
  }
  if (!builder.Finish(error)) {
    std::fprintf(stderr, "sizer-dump: %s\n", error.c_str());
    return 1;
  }
  // Each on its own: a parent skips the nested sizers without visible entries.
  std::vector<FloatSize> minima;
  for (Sizer* sizer : builder.sizers) {
    sizer->CalcMinSize();
    minima.push_back(sizer->GetMinSize());
  }
  box->GetSizer()->Layout();
  for (const DumpComponent* c : builder.components)
    std::printf("%s %g %g %g %g\n", c->name.c_str(), c->bounds.x, c->bounds.y, c->bounds.width, c->bounds.height);
  for (size_t i = 0; i < minima.size(); ++i) std::printf("sizer %zu %g %g\n", i, minima[i].width, minima[i].height);
  return 0;
}
