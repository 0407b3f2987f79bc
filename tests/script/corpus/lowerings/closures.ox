class Item { string name; }
class Picks { T Same<T>(T value) { return value; } }
extension Array { static R Select<T, R>(T[] values, Func<T, R> pick) { return pick(values[0]); } }
class Closures
{
  int Apply(Func<int, int> f) { return f(1); }
  int Typed() { return Apply(x => x + 1); }
  string Names(Item[] list) { return list.Select(x => x.name); }
  void Unseen() { int hidden = 1; Func<int, int> f = x => hidden; }
  void NoContext() { var f = x => x + 1; }
  void Missing() { Func<int> f = [nothing] () => 1; }
  Func<int> Count(int count) { return [count] () => count; }
  Func<Closures> Self() { return [this] () => this; }
  void Modes(Closures other)
  {
    Func<int> w = [weak other] () => 1;
    Func<int> u = [unowned other] () => 2;
  }
  void Shadow(int v)
  {
    if true
    {
      string v = "x";
      Func<string> f = [v] () => v;
    }
  }
  int Twice() { return 2; }
  void References(Closures c)
  {
    Func<int> f = c.Twice;
    Func<int> g = c.Twice;
  }
  void Nothing() { var f = () { int quiet = 0; }; }
  void Generic(Picks p)
  {
    Func<int, int> a = p.Same<int>;
    Func<string, string> b = p.Same<string>;
    Func<int, int> c = p.Same<int>;
  }
}
