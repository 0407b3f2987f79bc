struct Spot {
  int x;
}
class Holder {
  Spot spot;
  int n;
  Spot Pos { get { Print(70); return spot; } set { Print(71); spot = newValue; } }
  int Level { get { return n; } set { n = newValue; } }
}
class Operators {
  static int calls;
  static double F() { calls += 1; return 7.5d; }
  static void Bump(ref int v) { v += 10; }
  static void Main() {
    int a = 3;
    int b = 4;
    bool both = (a < b) && (b < 10);
    printBool(both);
    bool swapped = !(a < b) && both;
    a += 1;
    Holder h = new Holder();
    h.n += 1;
    double m = F() % 2.0d;
    Print(calls);
    Bump(ref a);
    Print(a);
    float g = 2;
    h.Pos.x = 3;
    Print(h.spot.x);
    h.Level += 5;
    Print(h.n);
  }
}
