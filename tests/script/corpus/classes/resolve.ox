class Pair<A, B> { A first; B second; }
class List<T> { T[] items; }
class Foo { int v; Foo(int v) { } }
struct Point { int x; int y; }
class Uses
{
  Pair<int, string> pair;
  Foo[] foos;
  Func<int, void> callback;
  List<int> first;
  List<int> second;
  Point where;
}
