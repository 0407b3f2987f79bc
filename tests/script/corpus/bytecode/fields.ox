// Field initialisers of instances and statics, a base constructor without a base call and
// the destructors of a class and its base, strings built with + and holes, arguments that
// print as they run, and a call of ten arguments.
class Item {
  int id = 7;
  ~Item { print(id); }
}
class Base {
  Base() { print(1); }
  ~Base { print(90); }
}
class Holder : Base {
  int x = 5;
  long big = 40000000000L;
  double half = 2.5d;
  string name = "held";
  Item item = new Item();
  static int count = 3;
  static string label = "static";
  Holder() { print(2); }
  ~Holder { print(80); }
  static int Shown(int v) { print(v); return v; }
  static void Two(int a, int b) { print(10 * a + b); }
  static int Ten(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j) {
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j;
  }
  static void Main() {
    Holder held = new Holder();
    print(held.x);
    printLong(held.big);
    printDouble(held.half);
    printString(held.name + "!");
    print(held.item.id);
    print(count);
    printString(label);
    int n = 4;
    printString("n=${n} ${-n}");
    string grown = "";
    for i in 0..<3 { grown = grown + "x"; }
    printString(grown);
    Two(Shown(1), Shown(2));
    print(Ten(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    long l = 10L;
    l -= 3L;
    printLong(l);
    print(int(2.75d) + int(7L));
  }
}
