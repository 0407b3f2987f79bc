// Reader of the text form: one declaration, label or instruction a line.
#include "platform/mir/mir_text.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "platform/mir/mir_internal.h"

namespace mir {
namespace {

// Builds modules from the text form in one pass, a line at a time, through the MIR_new_*,
// MIR_append_insn and MIR_finish_* calls. ReadText makes a TReader, whose Read strips comments and
// hands each line to Line; what a line may be depends on whether a module and a function are open,
// and inside a function it goes to FuncLine. Items are looked up as lines arrive, so they must be
// declared before use, while labels may be named ahead of their place. A step that fails writes
// its message through Fail and returns false, which ends the reading.
std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// The casts are needed because std::isdigit and std::isalnum are undefined for negative char
// values. A leading digit is refused since Operand reads such a text as a number.
bool IsName(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '$' && c != '@') return false;
  return true;
}

// Splits at commas outside brackets and parentheses.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  // The depth keeps a bracketed list whole: "f(a, b), c" gives "f(a, b)" and "c".
  int depth = 0;
  std::string part;
  for (char c : text) {
    if (c == '[' || c == '(') ++depth;
    if (c == ']' || c == ')') --depth;
    if (c == ',' && depth == 0) {
      parts.push_back(Trim(part));
      part.clear();
    } else {
      part += c;
    }
  }
  // Blank text gives no parts at all, so "()" is an empty argument list. A trailing comma still
  // leaves an empty last part: "a," gives "a" and "", which Operand refuses.
  if (!Trim(part).empty() || !parts.empty()) parts.push_back(Trim(part));
  return parts;
}

// Reads one text. module_ and func_ are the parser's state, null while none is open; regs_ and
// labels_ belong to the open function. error_ refers to the caller's string, which must outlive
// the reader.
class TReader {
public:
  TReader(MIR_context_t ctx, std::string& error) : ctx_(ctx), error_(error) {}

  bool Read(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      // Counted before blank and comment lines are dropped, so that messages give the line of the
      // source text.
      ++lineNumber_;
      size_t comment = line.find('#');
      if (comment != std::string::npos) line.resize(comment);
      line = Trim(line);
      if (!line.empty() && !Line(line)) return false;
    }
    // Both must be closed at the end. An open function is named first, since its module is then
    // open as well.
    if (func_ || module_) return Fail(func_ ? "endfunc missing" : "endmodule missing");
    return true;
  }

private:
  bool Fail(const std::string& message) {
    error_ = "line " + std::to_string(lineNumber_) + ": " + message;
    return false;
  }

  static std::pair<std::string, std::string> Word(const std::string& line) {
    size_t space = line.find_first_of(" \t");
    if (space == std::string::npos) return {line, ""};
    return {line.substr(0, space), Trim(line.substr(space))};
  }

  bool Line(const std::string& line) {
    auto [word, rest] = Word(line);
    if (word == "module") {
      if (module_ || !IsName(rest)) return Fail("module NAME expected outside modules");
      module_ = MIR_new_module(ctx_, rest.c_str());
      return true;
    }
    if (!module_) return Fail("outside a module");
    // Tested before the module-level words, so inside a function only FuncLine decides what a word
    // means.
    if (func_) return FuncLine(line, word, rest);
    if (word == "endmodule") {
      MIR_finish_module(ctx_);
      MIR_load_module(ctx_, module_);
      module_ = nullptr;
      return true;
    }
    if (word == "func" || word == "proto") return Signature(word == "func", rest);
    if ((word == "import" || word == "forward") && IsName(rest)) {
      (word == "import" ? MIR_new_import : MIR_new_forward)(ctx_, rest.c_str());
      return true;
    }
    if (word == "bss") {
      auto [name, size] = Word(rest);
      char* end = nullptr;
      errno = 0;
      // Base 0 takes decimal, 0x and octal. strtoull accepts a minus sign and wraps, turning "-1"
      // into 18446744073709551615, hence the test of the first character; errno tells of a size
      // too large for the type.
      unsigned long long bytes = std::strtoull(size.c_str(), &end, 0);
      if (!IsName(name) || size.empty() || *end || errno || size[0] == '-') return Fail("bss NAME SIZE expected");
      MIR_new_bss(ctx_, name.c_str(), size_t(bytes));
      return true;
    }
    return Fail("unknown declaration " + word);
  }

  // NAME(TYPE [NAME], ...)[: TYPE]
  bool Signature(bool isFunc, const std::string& text) {
    // In "p_ii(i32, i32): i32" open is 4 and close 13, so the arguments are the 8 characters from
    // 5 on and the tail is ": i32".
    size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return Fail("NAME(ARGS) expected");
    std::string name = Trim(text.substr(0, open));
    std::string tail = Trim(text.substr(close + 1));
    if (!IsName(name)) return Fail("bad name " + name);
    std::vector<MIR_type_t> results;
    if (!tail.empty()) {
      // MIR_T_BOUND doubles as "no such type", so a missing colon and an unknown type take the
      // same way out.
      MIR_type_t type = tail[0] == ':' ? TypeByName(Trim(tail.substr(1))) : MIR_T_BOUND;
      if (type == MIR_T_BOUND) return Fail("': TYPE' expected after the arguments");
      results.push_back(type);
    }
    std::vector<std::string> names;
    std::vector<MIR_var_t> vars;
    for (const std::string& arg : SplitList(text.substr(open + 1, close - open - 1))) {
      auto [typeName, argName] = Word(arg);
      MIR_type_t type = TypeByName(typeName);
      if (type == MIR_T_BOUND) return Fail("unknown type " + typeName);
      if (isFunc && !IsName(argName)) return Fail("argument name expected after " + typeName);
      names.push_back(argName);
      vars.push_back({type, nullptr});
    }
    // The pointers are taken only once names is complete: while the vector grows its strings move,
    // and a c_str() taken earlier could dangle.
    for (size_t n = 0; n < vars.size(); ++n) vars[n].name = names[n].c_str();
    if (!isFunc) {
      MIR_new_proto_arr(ctx_, name.c_str(), results.size(), results.data(), vars.size(), vars.data());
      return true;
    }
    func_ = MIR_new_func_arr(ctx_, name.c_str(), results.size(), results.data(), vars.size(), vars.data());
    regs_.clear();
    labels_.clear();
    // Arguments hold registers 1 to n in order: in add(i32 a, i32 b) a is 1 and b is 2. Register 0
    // is left to mean "none", which Memory relies on when it tests mem.base.
    for (size_t n = 0; n < names.size(); ++n) regs_[names[n]] = MIR_reg_t(n + 1);
    return true;
  }

  bool FuncLine(const std::string& line, const std::string& word, const std::string& rest) {
    if (word == "endfunc") {
      MIR_finish_func(ctx_);
      func_ = nullptr;
      return true;
    }
    // line.back() needs a line that is not empty, which Read sees to. The label is appended at
    // this point of the instruction list, and that is what places it.
    if (line.back() == ':' && IsName(line.substr(0, line.size() - 1))) {
      MIR_append_insn(ctx_, func_, Label(line.substr(0, line.size() - 1)));
      return true;
    }
    if (word == "local") {
      auto [typeName, list] = Word(rest);
      MIR_type_t type = TypeByName(typeName);
      if (type == MIR_T_BOUND) return Fail("unknown type " + typeName);
      for (const std::string& name : SplitList(list)) {
        // regs_ already holds the arguments, so a local cannot take an argument's name either; a
        // second entry would make the first register unreachable by name.
        if (!IsName(name) || regs_.count(name)) return Fail("bad or repeated register name " + name);
        regs_[name] = MIR_new_func_reg(ctx_, func_, type, name.c_str());
      }
      return true;
    }
    MIR_insn_code_t code = InsnCode(word);
    if (code == MIR_INSN_BOUND) return Fail("unknown instruction " + word);
    std::vector<MIR_op_t> ops;
    std::vector<std::string> texts = SplitList(rest);
    // One letter for each operand, in order, with 'L' for a label. Calls and returns take their
    // operands from a signature instead. Operands beyond the listed kinds are still read here;
    // their count is left to the verifier.
    const char* kinds = InsnInfo(code).operands;
    for (size_t n = 0; n < texts.size(); ++n) {
      bool label = code != MIR_CALL && code != MIR_RET && n < std::char_traits<char>::length(kinds) && kinds[n] == 'L';
      MIR_op_t op{};
      if (!Operand(texts[n], label, op)) return false;
      ops.push_back(op);
    }
    MIR_append_insn(ctx_, func_, MIR_new_insn_arr(ctx_, code, ops.size(), ops.data()));
    return true;
  }

  MIR_label_t Label(const std::string& name) {
    // A new entry starts null and gets its label at the first mention, be it a branch or the
    // placing line. So "blts done, t, 0" and a later "done:" share one label.
    MIR_label_t& label = labels_[name];
    if (!label) label = MIR_new_label(ctx_);
    return label;
  }

  bool Number(const std::string& text, MIR_op_t& op) {
    // Hex is told apart first because e and f are digits there: only a p makes a hex number
    // floating. 0x1f is the int 31, 1.5f a float, and 0x1.8p+1f the float 3.
    const bool hex = text.find("0x") != std::string::npos || text.find("0X") != std::string::npos;
    const bool floating = hex ? text.find_first_of("pP") != std::string::npos
                              : text.find_first_of(".eEin") != std::string::npos;
    std::string digits = text;
    const bool single = floating && digits.back() == 'f';
    if (single) digits.pop_back();
    char* end = nullptr;
    errno = 0;
    if (!floating) {
      op = MIR_new_int_op(ctx_, std::strtoll(digits.c_str(), &end, 0));
      // Values above the signed range are read again as unsigned and keep their bits:
      // 0xffffffffffffffff becomes -1.
      if (errno == ERANGE) op = MIR_new_int_op(ctx_, int64_t(std::strtoull(digits.c_str(), &end, 0)));
    } else if (single) {
      op = MIR_new_float_op(ctx_, std::strtof(digits.c_str(), &end));
    } else {
      op = MIR_new_double_op(ctx_, std::strtod(digits.c_str(), &end));
    }
    // Conversion stops at the first character it cannot use, so "12x" leaves *end at x. An empty
    // text would leave it at the terminator and pass as 0, hence the separate test.
    if (digits.empty() || *end) return Fail("bad number " + text);
    return true;
  }

  // TYPE:[term + term ...], a term a register, reg*scale or a number.
  bool Memory(const std::string& text, MIR_op_t& op) {
    // Operand sends only texts that contain ":[", so there is a colon to find. In "i64:[u + 8]" it
    // is at 3 and the inner text is the 5 characters "u + 8".
    size_t colon = text.find(':');
    MIR_type_t type = TypeByName(text.substr(0, colon));
    if (type == MIR_T_BOUND || text.size() < colon + 3 || text[colon + 1] != '[' || text.back() != ']')
      return Fail("bad memory operand " + text);
    MIR_mem_t mem{type, 1, 0, 0, 0};
    std::string inner = text.substr(colon + 2, text.size() - colon - 3);
    size_t at = 0;
    while (at < inner.size()) {
      // The search starts one past at, so a sign stays with the term it opens: "u + 8 - 3" splits
      // into "u", "+ 8" and "- 3". Two signs in a row, as in "u + -3", leave an empty term and
      // fail.
      size_t next = inner.find_first_of("+-", at + 1);
      std::string term = Trim(inner.substr(at, next == std::string::npos ? std::string::npos : next - at));
      at = next == std::string::npos ? inner.size() : next;
      bool negative = !term.empty() && term[0] == '-';
      if (!term.empty() && (term[0] == '+' || term[0] == '-')) term = Trim(term.substr(1));
      if (term.empty()) return Fail("bad memory operand " + text);
      size_t star = term.find('*');
      std::string regName = Trim(term.substr(0, star));
      if (regs_.count(regName)) {
        if (negative) return Fail("a register cannot be subtracted in " + text);
        // The first plain register is the base; a scaled one, or a second plain one, is the index.
        // Both [u + t*4] and [t*4 + u] give base u and index t.
        if (star != std::string::npos || mem.base) {
          if (mem.index) return Fail("two index registers in " + text);
          mem.index = regs_[regName];
          // The scale is taken as written; the verifier is what limits it to 1, 2, 4 or 8.
          if (star != std::string::npos) mem.scale = MIR_scale_t(std::atoi(term.substr(star + 1).c_str()));
        } else {
          mem.base = regs_[regName];
        }
        continue;
      }
      MIR_op_t number{};
      if (!Number(term, number) || number.mode != MIR_OP_INT) return Fail("bad displacement in " + text);
      // Numbers add up, so [u + 8 - 3] has displacement 5.
      mem.disp += negative ? -number.u.i : number.u.i;
    }
    op = MIR_new_mem_op(ctx_, mem.type, mem.disp, mem.base, mem.index, mem.scale);
    return true;
  }

  // The order of the tests settles what a name means. A label position is decided first, so a
  // label may share its name with a register, and registers come before items, so a local hides an
  // item of the same name.
  bool Operand(const std::string& text, bool label, MIR_op_t& op) {
    if (text.empty()) return Fail("empty operand");
    if (label) {
      if (!IsName(text)) return Fail("label expected, not " + text);
      op = MIR_new_label_op(ctx_, Label(text));
      return true;
    }
    if (text.find(":[") != std::string::npos) return Memory(text, op);
    char first = text[0];
    if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+' || first == '.')
      return Number(text, op);
    auto reg = regs_.find(text);
    if (reg != regs_.end()) {
      op = MIR_new_reg_op(ctx_, reg->second);
      return true;
    }
    if (MIR_item_t item = FindAnyItem(text)) {
      op = MIR_new_ref_op(ctx_, item);
      return true;
    }
    return Fail("unknown name " + text);
  }

  // This module's item first, then the latest earlier one.
  MIR_item_t FindAnyItem(const std::string& name) {
    // Items are walked newest first too, so a function is found before its own earlier forward.
    // Kinds are not filtered, because the first operand of a call names a prototype.
    for (auto module = ctx_->modules.rbegin(); module != ctx_->modules.rend(); ++module)
      for (auto item = (*module)->items.rbegin(); item != (*module)->items.rend(); ++item)
        if ((*item)->name == name) return item->get();
    return nullptr;
  }

  MIR_context_t ctx_;
  std::string& error_;
  int lineNumber_ = 0;
  MIR_module_t module_ = nullptr;
  MIR_item_t func_ = nullptr;
  std::unordered_map<std::string, MIR_reg_t> regs_;
  std::unordered_map<std::string, MIR_label_t> labels_;
};

}  // namespace

// error is written only on failure, so go by the returned value and not by the string.
bool ReadText(MIR_context_t ctx, const std::string& text, std::string& error) {
  return TReader(ctx, error).Read(text);
}

MIR_item_t FindItem(MIR_context_t ctx, const std::string& name) {
  // Within a module the items go in declaration order. Skipping the other kinds keeps a forward or
  // an import from hiding the function itself.
  for (auto module = ctx->modules.rbegin(); module != ctx->modules.rend(); ++module)
    for (const auto& item : (*module)->items)
      if (item->name == name && (item->kind == TItemKind::Func || item->kind == TItemKind::Bss)) return item.get();
  return nullptr;
}

}  // namespace mir
