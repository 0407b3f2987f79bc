class Item {
  int v;
  ~Item { Print(800 + v); }
}
class Shelf {
  int size;
  int Len() { return size; }
  Item Index(int i) { Item made = new Item(); made.v = i; return made; }
}
class Walker {
  int at;
  int last;
  ~Walker { Print(900); }
  bool MoveNext() { at++; return at <= last; }
}
class Walked {
  int size;
  Walker GetEnumerator() { Walker w = new Walker(); w.last = size; return w; }
}
class Box {
  int v;
  ~Box { Print(v); }
  static Box Make(int v) { Box b = new Box(); b.v = v; return b; }
}
class More {
  // A null array fails its null check and ends the static constructor; Main still runs.
  static {
    Box[] none = null;
    for b in none { Print(998); }
    Print(997);
  }
  static int Value(Box b) { return b.v; }
  static void Main() {
    Box[] boxes = new Box[](3);
    boxes[0] = Box.Make(1);
    boxes[1] = Box.Make(2);
    boxes[2] = Box.Make(3);
    int sum = 0;
    for b in boxes { sum += b.v; }
    Print(sum);
    int[] empty = new int[](0);
    for n in empty { Print(999); }
    for (int i = 0; i < 3; i++) {
      Box outer = Box.Make(10 + i);
      for (int j = 0; j < 3; j++) {
        Box inner = Box.Make(20 + j);
        int k = 0;
        while true {
          Box deepest = Box.Make(30 + k);
          k++;
          if k == 2 { break; }
          if j == 1 { continue; }
        }
        if j == 1 { break; }
      }
      if i == 1 { continue; }
      Print(100 + i);
    }
    bool first = true;
    Print(Value(first ? boxes[0] : boxes[2]));
    Print(Value(!first ? boxes[0] : Box.Make(50)));
    int x = 1;
    int y = 2;
    (first ? x : y) = 5;
    Print(x);
    Print(y);
    (!first ? x : y) = 6;
    Print(x);
    Print(y);
    // The enumerator is the loop variable, released once, also when a break leaves the loop.
    Walked list = new Walked();
    list.size = 3;
    for w in list { Print(w.at); }
    for w in list { if w.at == 2 { break; } Print(500 + w.at); }
    list.size = 0;
    for w in list { Print(99); }
    // Ranges: an absent lower bound is 0, an absent upper one runs nothing, and a bound at the
    // int's limit ends the loop.
    for i in 1..<4 { Print(300 + i); }
    for i in 1...4 { Print(310 + i); }
    for i in 5...4 { Print(99); }
    for i in 0..<3 { if i == 1 { continue; } Print(320 + i); }
    int limit = 0;
    for i in 2147483646...2147483647 { limit++; }
    Print(limit);
    for i in ..<2 { Print(330 + i); }
    for i in 1... { Print(99); }
    // Each element Index gives is released after its iteration, and by the break.
    Shelf shelf = new Shelf();
    shelf.size = 3;
    for it in shelf { Print(it.v); }
    for it in shelf { if it.v == 1 { break; } Print(600 + it.v); }
    shelf.size = 0;
    for it in shelf { Print(99); }
  }
}
