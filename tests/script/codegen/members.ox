enum Shade { Light, Dark = 7 }
class Bag {
  int Index(int at) { return at * 2; }
}
interface IShape {
  int Area();
}
class Base {
  virtual int Kind() { return 1; }
}
class Box : Base, IShape {
  int w;
  int h;
  override int Kind() { return 2; }
  int Area() { return w * h; }
}
class Members {
  static int Twice(int v) { return v * 2; }
  static void Main() {
    Bag bag = new Bag();
    Print(bag[21]);
    int k = 5;
    Func<int, int> add = [k] (int x) => x + k;
    Print(add(3));
    Func<int, int> plain = x => x + 100;
    Print(plain(1));
    Box box = new Box();
    box.w = 5;
    box.h = 6;
    Base base = box;
    Print(base.Kind());
    IShape shape = box;
    Print(shape.Area());
    Shade s = Shade.Dark;

  }
}
