// A theme is a dictionary whose "array" holds rules: one of general settings (background,
// caret, foreground) and scope rules whose foreground colours the names their scope matches.
#include "devtools/debugger/editor/editor_theme.h"

#include "base/log.h"
#include "base/xmldocument.h"
#include "gui/skin.h"
#include "gui/widgets/colour_arithmetic.h"

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace {

using Node = rapidxml::xml_node<char>;
using Names = std::initializer_list<const char*>;

// Used for a scope rule with no "dict", or with a "dict" that gives no "foreground": its names
// then take this grey instead of keeping an earlier colour.
constexpr uint32_t kScopeWithoutForeground = 0xCCCCCC;
constexpr float kScopeBlend = 0.15f;

// Names only refers to its strings. They live as long as the tables because these are static
// aggregates initialised in place; a constructor taking the list would leave it dangling.
struct GeneralSetting {
  const char* key;
  Names names;
};

// The general foreground reaches every name the scope tests can set, so it is the base for names
// that no scope rule colours. Rules apply in file order: general settings placed after a scope
// rule set its names again.
const GeneralSetting kGeneralSettings[] = {
    {"background", {"background", "autocompletebg"}},
    {"caret", {"caret"}},
    {"foreground",
     {"foreground", "autocompletefg", "comment", "string", "keyword", "numeric", "unknown", "field", "knownglobal",
      "operator", "upvalue", "error", "invisibles", "lineHighlight", "selection"}},
};

enum class ScopeMatch {
  kEqualsOrListed,  ///< the whole scope, or followed by a comma inside it
  kContains,
  kEquals,
};

struct ScopeTest {
  ScopeMatch match;
  std::string_view text;
  Names names;
};

// Each test is tried, so one scope can colour several names. "keyword, keyword.operator" sets
// "keyword" by its comma and "operator" by containment, while "keyword.operator" alone sets only
// "operator".
const ScopeTest kScopeTests[] = {
    {ScopeMatch::kEqualsOrListed, "comment", {"comment"}},
    {ScopeMatch::kEqualsOrListed, "string", {"string"}},
    {ScopeMatch::kEqualsOrListed, "keyword", {"keyword"}},
    {ScopeMatch::kContains, "constant.numeric", {"numeric"}},
    {ScopeMatch::kEquals, "variable", {"unknown", "field"}},
    {ScopeMatch::kContains, "storage", {"knownglobal"}},
    {ScopeMatch::kContains, "keyword.operator", {"operator"}},
    {ScopeMatch::kContains, "variable.parameter", {"upvalue"}},
    {ScopeMatch::kContains, "sublimelinter.mark.error", {"error"}},
};

bool Matches(const ScopeTest& test, std::string_view scope) {
  switch (test.match) {
    case ScopeMatch::kEquals:
      return scope == test.text;
    case ScopeMatch::kContains:
      return scope.find(test.text) != std::string_view::npos;
    case ScopeMatch::kEqualsOrListed:
      // In "comment, string" only "comment" matches: "string" is neither the whole scope nor
      // followed by a comma. Text before the word is not looked at.
      return scope == test.text || scope.find(std::string(test.text) + ",") != std::string_view::npos;
  }
  return false;
}

// These views point at the characters the node refers to, without a copy, so they must not outlive
// the document.
std::string_view NameOf(const Node* node) { return {node->name(), node->name_size()}; }
std::string_view TextOf(const Node* node) { return {node->value(), node->value_size()}; }

/// The first element after node (or, with node null, the first child of parent), of the name
/// when one is given.
const Node* NextElement(const Node* parent, const Node* node, std::string_view name = {}) {
  // The type check passes over declarations, comments and whitespace text, which rapidxml can also
  // hand out as siblings.
  for (const Node* at = node ? node->next_sibling() : parent->first_node(); at; at = at->next_sibling())
    if (at->type() == rapidxml::node_element && (name.empty() || NameOf(at) == name)) return at;
  return nullptr;
}

const Node* FirstElement(const Node* parent, std::string_view name = {}) { return NextElement(parent, nullptr, name); }

class ThemeReader {
public:
  ThemeReader(Skin& skin, const std::string& path) : skin_(skin), path_(path) {}

  // Descends from the root element to its first child and that child's "array", then applies the
  // rules one by one. Nothing is rolled back when a rule ends the load.
  void Read(const Node* document) {
    const Node* plist = FirstElement(document);
    const Node* top = plist ? FirstElement(plist) : nullptr;
    const Node* rules = top ? FirstElement(top, "array") : nullptr;
    if (!rules) return Stop("no \"array\" of rules");
    for (const Node* rule = FirstElement(rules); rule; rule = NextElement(rules, rule))
      if (!ReadRule(rule)) return;
    // Needs the final background and foreground, so it comes after the last rule; a load that
    // stopped early leaves "scope" as it was.
    skin_.SetColor("scope", BlendColors(skin_.GetColor("background"), skin_.GetColor("foreground"), kScopeBlend));
  }

private:
  /// False when the rule's structure ends the load.
  bool ReadRule(const Node* rule) {
    const Node* key = FirstElement(rule, "key");
    if (!key) return Stop("a rule without a \"key\""), false;
    // The first key alone decides the kind of rule. Any other kind is skipped without ending the
    // load.
    const std::string_view kind = TextOf(key);
    if (kind == "settings") return ReadGeneralSettings(rule);
    if (kind == "name") return ReadScopeRule(rule, key);
    return true;
  }

  bool ReadGeneralSettings(const Node* rule) {
    const Node* dict = FirstElement(rule, "dict");
    if (!dict) return Stop("general settings without their \"dict\""), false;
    return ForEachPair(dict, [this](std::string_view key, const Node* value) {
      for (const GeneralSetting& setting : kGeneralSettings)
        if (key == setting.key) SetColors(setting.names, ParseColor(value));
    });
  }

  // Works by position: the next "key" after the name's is taken as the scope's, whatever its text,
  // and the element after that holds the scope.
  bool ReadScopeRule(const Node* rule, const Node* nameKey) {
    const Node* scopeKey = NextElement(rule, nameKey, "key");
    const Node* scope = scopeKey ? NextElement(rule, scopeKey) : nullptr;
    if (!scope) return Stop("a scope rule without its scope"), false;
    uint32_t colour = kScopeWithoutForeground;
    if (const Node* dict = FirstElement(rule, "dict")) {
      const bool whole = ForEachPair(dict, [this, &colour](std::string_view key, const Node* value) {
        if (key == "foreground") colour = ParseColor(value);
      });
      // The colour is applied only after the whole "dict" has been read, so a broken one colours
      // nothing, even if its foreground was already found.
      if (!whole) return false;
    }
    for (const ScopeTest& test : kScopeTests)
      if (Matches(test, TextOf(scope))) SetColors(test.names, colour);
    return true;
  }

  /// Each "key" with the element after it; false when a key has none.
  bool ForEachPair(const Node* dict, const std::function<void(std::string_view, const Node*)>& apply) {
    for (const Node* key = FirstElement(dict, "key"); key; key = NextElement(dict, key, "key")) {
      const Node* value = NextElement(dict, key);
      if (!value) return Stop("a key without a value"), false;
      apply(TextOf(key), value);
      // Going on from the value, not the key, keeps an element used as a value from being read as
      // the next key, even when it is itself named "key".
      key = value;
    }
    return true;
  }

  uint32_t ParseColor(const Node* value) const { return skin_.ParseColor(TextOf(value), 0); }

  void SetColors(Names names, uint32_t colour) {
    for (const char* name : names) skin_.SetColor(name, colour);
  }

  // Returns nothing, so callers that must yield false write "Stop(...), false": the comma operator
  // logs first, then gives the result.
  void Stop(const char* what) const {
    if (gLogLevel >= kLogWarning)
      LogFromChars(kLogWarning, L"Colour theme %s: %s, the rest is not read", path_.c_str(), what, 0);
  }

  Skin& skin_;
  const std::string& path_;
};

}  // namespace

void LoadEditorTheme(const std::string& path) {
  if (!gSkin) return;
  // Read through the nesting guard; parse errors are logged there.
  const std::unique_ptr<rapidxml::xml_document<char>> document(LoadXMLDocument(path.c_str()));
  // An empty document ends here quietly; Read would log it as a theme without rules.
  if (!document || !document->first_node()) return;
  ThemeReader(*gSkin, path).Read(document.get());
}
