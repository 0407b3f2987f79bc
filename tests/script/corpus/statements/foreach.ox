class Walker { bool MoveNext() { return false; } }
class NoMove { }
class Walked
{
  Walker GetEnumerator() { return null; }
  int Len() { return 0; }
  string Index(int i) { return ""; }
}
class Counted
{
  NoMove GetEnumerator() { return null; }
  int Len() { return 0; }
  string Index(int i) { return ""; }
}
class LongIndex
{
  int Len() { return 0; }
  string Index(long i) { return ""; }
}
class Loops
{
  void ByEnumerator(Walked w) { for e in w { Walker x = e; } }
  void ByCount(Counted c) { for s in c { string x = s; } }
  void ByArray(int[] items) { for item in items { int x = item; } }
  void ByRange(bool stop) { for i in 0..<10 { int x = i; if stop { break; } continue; } }
  void AfterLoop(int[] items) { for item in items { } int y = item; }
  void OverInt(int n) { for i in n { int x = missing; } }
  void NoIndexInt(LongIndex l) { for s in l { } }
  void Parameter(int item, int[] items) { for item in items { } int y = item; }
}
