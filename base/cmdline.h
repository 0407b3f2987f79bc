// The command-line parser: switches, options with values and plain parameters.
#pragma once

#include "base/stringarray.h"

#include <cstdint>
#include <vector>

/// One option description; a table of them ends with a record of kind kEnd.
struct TCmdLineEntryDesc {
  enum Kind : int32_t { kSwitch = 0, kOption = 1, kParam = 2, kUsage = 3, kEnd = 4 };
  int32_t kind;
  const char* shortName;    // UTF-8, given after "-" on the command line
  const char* longName;     // UTF-8, another name for Found
  const char* description;  // help text, unused by the parser
  int32_t valueType;        // 1 for a number, else 0; unused by the parser
  int32_t flags;            // unused by the parser
};

class TCmdLineParser {
public:
  TCmdLineParser() = default;
  TCmdLineParser(int argc, const char* const* argv) { SetCmdLine(argc, argv); }

  /// Appends the arguments after the program path, decoded from UTF-8.
  void SetCmdLine(int argc, const char* const* argv);
  /// Appends the switches, options and parameters of a table up to its end record.
  void SetDesc(const TCmdLineEntryDesc* table);
  /// Sorts the arguments into found options and parameters; unknown names, "--long" arguments
  /// and an option given last without its value are set aside (GetUnknown, GetValueless).
  /// Always returns 0.
  int Parse();

  /// Looks up the first option given under its short or long name.
  bool Found(const TString& name) const;
  bool Found(const TString& name, TString* value) const;
  /// The value read as a decimal number (0 when it isn't one); still true when found.
  bool Found(const TString& name, long* value) const;
  bool Found(const TString& name, double* value) const;

  int GetParamCount() const { return params_.GetCount(); }
  /// The first parameter, or an empty text.
  TString GetParam() const { return params_.empty() ? TString() : params_.front(); }
  /// The arguments, as given, that name no entry of the table.
  const wxArrayString& GetUnknown() const { return unknown_; }
  /// The options, as given, that came last without a value.
  const wxArrayString& GetValueless() const { return valueless_; }

private:
  struct FoundOption {
    TString name;
    TString value;
    size_t desc;  // index into descs_
  };
  const FoundOption* Find(const TString& name) const;

  wxArrayString args_;
  std::vector<TCmdLineEntryDesc> descs_;
  std::vector<FoundOption> found_;
  wxArrayString params_;
  wxArrayString unknown_;
  wxArrayString valueless_;
};
