class Shelf {
  int size;
  int Len { get { return size; } }
  int Index(int i) { return i * 10; }
}
class RangeValues {
  static range kept;
  static void Walk(range r, int mark) {
    for i in r { Print(mark + i); }
  }
  static range Make(int a, int b) { return a..<b; }
  static void Main() {
    range r = 1...3;
    for i in r { Print(100 + i); }
    Walk(r, 110);
    Walk(5..<7, 120);
    // A range is copied by value: s keeps 1...3 when r is assigned.
    range s = r;
    r = 7...8;
    Walk(s, 130);
    Walk(r, 140);
    Walk(Make(2, 4), 150);
    kept = 0..>2;
    Walk(kept, 160);
    // A bound left out: the lower one is 0, the upper one runs nothing.
    Walk(..<3, 170);
    Walk(2..., 180);
    Walk(5...4, 190);
    int count = 0;
    range edge = 2147483646...2147483647;
    for i in edge { count++; }
    Print(count);
    for i in s { if i == 2 { continue; } if i == 3 { break; } Print(200 + i); }
    int[] a = new int[](4);
    for i in 0..<4 { a[i] = i + 1; }
    // Slices: negative bounds count from the end, an end before the start selects nothing.
    int[] part = a[1...2];
    for x in part { Print(300 + x); }
    for x in a[-2...-1] { Print(310 + x); }
    for x in a[2...] { Print(320 + x); }
    Print(a[3...1].Len);
    // The count read through the property's getter.
    Shelf shelf = new Shelf();
    shelf.size = 3;
    for v in shelf { Print(400 + v); }
    for v in shelf { if v == 10 { break; } Print(410 + v); }
  }
}
