class Repeats
{
  void Twice(int a) { }
  void Twice(int b) { }
  int Result(int a) { return 1; }
  void Result(int b) { }
}
class Base
{
  virtual int Open { get { return 1; } }
  int Plain { get { return 1; } }
  int Typed { get { return 1; } }
  void Run() { }
  void Take(int a) { }
}
class Derived : Base
{
  int Run;
  int Open { get { return 2; } }
  override int Plain { get { return 2; } }
  Base Typed { get { return null; } }
  void Take(string a) { }
}
