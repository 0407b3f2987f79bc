enum Color { Red, Green = 5, Blue }
interface Shape { int Area(int scale); }
class Door
{
  int width;
  Door(int w) { }
  Door(string name, int w) { }
  int Open(int speed, string how) { return speed; }
  void Close() { }
  static int Count(int n) { return n; }
  int IndexInt(int i) { return i; }
  string IndexString(string key) { return key; }
  int IndexObject(Door other) { return 0; }
  int Slam(int force) { return force; }
  int Slam(string how) { return 0; }
  Color Tint { get; set; }
}
class Shelf
{
  int Index(int i) { return i; }
}
