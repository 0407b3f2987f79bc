enum Shade { Light, Dark = 7 }
class Bag {
  int Index(int at) { return at * 2; }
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
    Shade s = Shade.Dark;

  }
}
