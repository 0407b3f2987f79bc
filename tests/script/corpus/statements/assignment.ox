class NoAssign : pobject { int x; }
class Copied { int x; }
class Cells
{
  int Index(int i) { return i; }
  void Newindex(int i, int v) { }
}
class Holder
{
  int count;
  string name;
  NoAssign plain;
  int Scalar(int v) { count = v; int local = 1; local = v; return count; }
  void Text(string t) { name = t; }
  void ToParameter(int v) { v = 1; }
  Copied copied;
  void Missing(NoAssign other) { plain = other; }
  void Copy(Copied other) { copied = other; }
  void Indexer(Cells c, int i, int v) { c[i] = v; }
  void Element(int[] arr, int i, int v) { arr[i] = v; }
  void Conditional(bool c, int a, int b) { int x = c ? a : b; }
  void Arms(bool c, int a, float f) { int x = c ? a : f; }
  void NotBool(string s, int a, int b) { int x = s ? a : b; }
  int left;
  int right;
  void Chosen(bool c) { (c ? left : right) = 3; }
  void ChosenLiteral(bool c) { (c ? left : 4) = 3; }
  void Fallback(NoAssign v, NoAssign f) { NoAssign r = v ?? f; }
  void NotNullable(NoAssign v, int f) { NoAssign r = v ?? f; }
  void RangeFallback(bool c) { var r = (1..<3) ?? (2..<4); }
  void NoClass(FuncPtr<void> a, FuncPtr<void> b) { var r = a ?? b; }
}
