class Text
{
  string Plain(int x) { return "a${x}b"; }
  string Hex(int x) { return "${x|x}"; }
  string Kept(string s) { return "<${s}>"; }
  wstring Wide(string s) { return L"w${s}"; }
}
