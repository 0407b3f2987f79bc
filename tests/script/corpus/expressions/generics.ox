extension Array { static T First<T>(T[] values) { return values[0]; } }
class Calc
{
  int Add(int a, int b) { return a; }
  int Add(int a) { return a; }
  int Sum(int a, int b) { return a; }
  static void Make<T>() { }
  void Pair<A, B>(A a, B b) { }
}
class Uses
{
  int A(int[] a) { return a.First(); }
  int B(int[] b) { return b.First(); }
  string C(string[] s) { return s.First(); }
  void Unfixed() { Calc.Make(); }
  void Inferred(Calc c) { c.Pair(1, "x"); }
  void WrongCount(Calc c) { c.Pair<int, int, int>(1, 2); }
  void Overloaded(Calc c) { Func<int, int, int> f = c.Add; }
  void Single(Calc c) { Func<int, int, int> f = c.Sum; }
  void Undecided(Calc c) { var f = c.Add; }
}
