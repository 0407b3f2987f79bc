struct Spot { int x; }
enum Mood { Calm, Angry = 7, Sad }
class Node {
  int v;
  ~Node { Print(v); }
}
class Control {
  static int Pick(int n) {
    switch n {
      case 1, 2: return 12;
      case 3: return 3;
      default: return 0;
    }
    return 5;
  }
  static int Feel(Mood m) {
    switch m {
      case Mood.Calm: return 1;
      case Mood.Angry, Mood.Sad: return 2;
    }
    return 9;
  }
  static void Grade(int n) {
    if n < 10 { Print(1); }
    else if n < 20 { Print(2); }
    else { Print(3); }
  }
  static int Max(int a, int b) { return a > b ? a : b; }
  static void Main() {
    int total = 0;
    for (int i = 0; i < 5; i++) {
      if i == 3 { continue; }
      int j = 0;
      while true {
        j++;
        if j > i { break; }
        total += j;
      }
    }
    Print(total);
    Grade(5);
    Grade(15);
    Grade(25);
    int k = 0;
    do { k += 2; } while k < 7;
    Print(k);
    Print(Max(3, 9));
    int t = k > 5 ? 100 : 200;
    Print(t);
    Print(Pick(1));
    Print(Pick(2));
    Print(Pick(3));
    Print(Pick(4));
    Print(Feel(Mood.Calm));
    Print(Feel(Mood.Sad));
    Node a = null;
    Node b = new Node();
    b.v = 42;
    Node c = a ?? b;
    Print(c.v);
    Node d = b ?? null;
    Print(d.v);
    // A struct chosen by value; constant conditions.
    Spot p;
    Spot q;
    q.x = 4;
    Spot r = d.v > 40 ? q : p;
    Print(r.x);
    int n = 0;
    for (;;) { n++; if n == 3 { break; } }
    while false { Print(5); }
    do { n++; } while false;
    Print(n);
  }
}
