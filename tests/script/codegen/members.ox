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
  // The argument's temporary box is made only when the receiver isn't null.
  void Add(Box other, string label) { Print(w + other.w); }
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
    FuncPtr<int, int> doubled = Twice;
    Print(doubled(8));
    FuncPtr<int, int> named = Members.Twice;
    Print(named(9));
    Members nobody = null;
    Print(nobody.Twice(10));
    Box sometimes = box;
    for (int i = 0; i < 4; i = i + 1) {
      sometimes?.Add(new Box(), "pass ${i}");
      if (i == 1) { sometimes = null; }
      if (i == 2) { sometimes = new Box(); }
    }

  }
}
