interface IShape { int Area(); }
interface INamed { int Name(); }
class Base { long b; ~Base { Print(90); } }
class Derived : Base { int d; }
class Other : Base { }
class Box : Base, INamed, IShape {
  int w;
  int Area() { return w * 2; }
  int Name() { return 44; }
}
enum Shade { Light, Dark = 7 }
struct Pair {
  int a;
  int b;
}
class TypeTests {
  static int made;
  static int reads;
  static Base Make() { made += 1; return new Derived(); }
  static object Next() { reads += 1; return 7 as object; }
  static void Classes() {
    // Static upcasts, null, another class, interfaces at their offsets.
    Derived d = new Derived();
    Print(d is Base ? 1 : 0);
    Base nb = null;
    Print(nb is Derived ? 1 : 0);
    Base o = new Other();
    Print(o is Derived ? 1 : 0);
    Derived none = o as Derived;
    Counts(none);
    Base b = new Box();
    IShape s = b as IShape;
    Box bx = s as Box;
    bx.w = 10;
    Print(s.Area());
    Print((b as INamed).Name());
    if b is IShape t { Print(t.Area()); Counts(bx); }
    Counts(bx);
    // The operand once; the bound name holds its own reference until the branch ends.
    if Make() is Derived m { Print(made); Counts(m); }
    Print(made);
    Print((bx as IShape).Area());
    if d is Base db { Counts(db); }
    Counts(d);
  }
  static void Values() {
    object o = 7 as object;
    Counts(o);
    int n = o as int;
    Print(n);
    Print(o is int ? 1 : 0);
    Print(o is float ? 1 : 0);
    if Next() is int k { Print(k); }
    Print(reads);
    if Next() is float f { Print(99); } else { Print(reads); }
    object l = 5000000000L as object;
    long lv = l as long;
    Print(lv == 5000000000L ? 1 : 0);
    object dv = 2.5d as object;
    double dd = dv as double;
    Print(dd == 2.5d ? 1 : 0);
    object fv = 1.5 as object;
    float ff = fv as float;
    Print(ff == 1.5 ? 1 : 0);
    object bv = true as object;
    bool bb = bv as bool;
    Print(bb ? 1 : 0);
    object ev = Shade.Dark as object;
    Shade sh = ev as Shade;
    switch sh { case Shade.Dark: Print(1); default: Print(0); }
    // A struct is copied into its box and out of it, never shared.
    Pair p;
    p.a = 3;
    p.b = 4;
    object pb = p as object;
    p.a = 30;
    Pair q = pb as Pair;
    Print(q.a);
    q.a = 300;
    Pair r = pb as Pair;
    Print(r.a);
    Print(r.b);
    if pb is Pair w { Print(w.b); }
    Print(pb is int ? 1 : 0);
    range g = 2...4;
    object gb = g as object;
    range h = gb as range;
    for i in h { Print(i); }
    if gb is range hr { for i in hr { Print(i + 10); } }
    // A closure: the box holds a reference of its own, an unboxed one borrows it.
    int step = 5;
    Func<int, int> add = [step] (int x) => x + step;
    object fb = add as object;
    Func<int, int> back = fb as Func<int, int>;
    Print(back(3));
    if fb is Func<int, int> again { Print(again(4)); }
    object nothing = null;
    Print(nothing is int ? 1 : 0);
    Counts(o);
  }
  // A condition's temporary lives until its branch is left, however it is left, and goes once.
  static int Left() {
    for (int i = 0; i < 4; i++) {
      if Make() is Derived k { if i == 0 { continue; } if i == 1 { Counts(k); } if i == 2 { break; } }
    }
    if Make() is Other o { Print(1); } else { Print(6); }
    if Make() is Derived r { return 3; }
    return 0;
  }
  static void Main() {
    Classes();
    Values();
    Print(Left());
  }
}
