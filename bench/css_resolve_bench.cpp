// Resolving 1,000 widget paths against a 2,000-rule style sheet, beside a hand-written lookup of
// the same rules in a hash map by key; and parsing that sheet.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "gui/css_selectors.h"
#include "gui/css_style_sheet.h"

namespace {

constexpr int kClasses = 396;

// Five rules for each widget class and twenty universal ones: 2,000 rules.
std::string SheetText() {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "*:hover { opacity: 0." + std::to_string(i) + "; }\n";
  for (int i = 0; i < kClasses; ++i) {
    const std::string c = "widget" + std::to_string(i);
    text += c + " { color: #ffffff; padding: 4px; background: #202428 url(" + c + ".png); }\n";
    text += c + ":hover { background-color: #303438; }\n";
    text += "dialog " + c + " { margin-left: 2px; font-size: 12px; }\n";
    text += c + " glyph { width: 12px; height: 12px; background-image: url(glyph.png); }\n";
    text += "basecontainer scrollpane " + c + ":down { color: #808080; border: #101010; }\n";
  }
  return text;
}

std::vector<CssPath> Paths() {
  std::vector<CssPath> paths;
  const char* states[] = {"", ":hover", ":down", ":disabled"};
  for (int i = 0; i < 1000; ++i) {
    std::string text = "basecontainer dialog scrollpane widget" + std::to_string(i * 7 % kClasses) + states[i % 4];
    if (i % 5 == 0) text += " glyph";
    paths.push_back(CssParseSelectorText(text));
  }
  return paths;
}

struct TFixture {
  CssStyleSheet sheet;
  std::vector<CssPath> paths = Paths();
  TFixture() { sheet.Parse(SheetText()); }
};

TFixture& Fixture() {
  static TFixture fixture;
  return fixture;
}

void BM_CssResolve(benchmark::State& state) {
  TFixture& fixture = Fixture();
  for (auto _ : state)
    for (const CssPath& path : fixture.paths) benchmark::DoNotOptimize(fixture.sheet.Resolve(path).size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.paths.size()));
}
BENCHMARK(BM_CssResolve);

// The same cascade written by hand: rules by key in a hash map, a linear search for each id.
class THandLookup {
public:
  explicit THandLookup(const CssStyleSheet& sheet) {
    for (const CssRule& rule : sheet.GetRules()) {
      std::vector<const CssRule*>* last = nullptr;
      for (const CssSelector& selector : rule.selectors) {
        std::vector<const CssRule*>& list = byKey_[std::string(CssKeyOf(selector))];
        if (&list != last && (list.empty() || list.back() != &rule)) list.push_back(&rule);
        last = &list;
      }
    }
  }

  const CssPropertyList& Resolve(const CssPath& path) {
    result_.clear();
    Visit("*", path);
    Visit(std::string(CssKeyOf(path)), path);
    return result_;
  }

private:
  void Visit(const std::string& key, const CssPath& path) {
    const auto entry = byKey_.find(key);
    if (entry == byKey_.end()) return;
    for (const CssRule* rule : entry->second)
      for (const CssSelector& selector : rule->selectors)
        if (CssSelectorApplies(selector, path)) {
          Merge(*rule);
          break;
        }
  }

  void Merge(const CssRule& rule) {
    for (const CssProperty& property : rule.properties) {
      CssProperty* same = nullptr;
      if (property.id != cpUnknown)
        for (CssProperty& held : result_)
          if (held.id == property.id) same = &held;
      if (same)
        same->values = property.values;
      else
        result_.push_back(property);
    }
  }

  std::unordered_map<std::string, std::vector<const CssRule*>> byKey_;
  CssPropertyList result_;
};

void BM_CssHandLookup(benchmark::State& state) {
  TFixture& fixture = Fixture();
  THandLookup lookup(fixture.sheet);
  for (auto _ : state)
    for (const CssPath& path : fixture.paths) benchmark::DoNotOptimize(lookup.Resolve(path).size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.paths.size()));
}
BENCHMARK(BM_CssHandLookup);

void BM_CssParse(benchmark::State& state) {
  const std::string text = SheetText();
  for (auto _ : state) {
    CssStyleSheet sheet;
    sheet.Parse(text);
    benchmark::DoNotOptimize(sheet.GetRules().size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CssParse)->Unit(benchmark::kMillisecond);

}  // namespace
