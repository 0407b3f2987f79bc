struct Vec { int x; int y; }
class Obj { }
class Base { }
class Derived : Base { }
class Overloads
{
  int Pick(Base b) { return 1; }
  int Pick(Derived d) { return 2; }
  int Pick(int a, int b) { return 3; }
  int Pick(float f) { return 4; }
  int Accept(Base b) { return 5; }
  int Accept(string s) { return 6; }
  int Chosen(Derived d) { return Pick(d); }
  int ToBase(Derived d) { return Accept(d); }
  int Literal() { return Pick(1.5); }
  void Value() { var f = Pick; }
  void NoMatch() { Pick("text"); }
}
class Calls
{
  void Struct() { Vec v = Vec(1, 2); }
  void Class() { Obj o = Obj(1); }
  void Basic(int x) { int i = int(x); }
  void LeftNode(int x) { x(); }
  Vec Operator(Vec a, Vec b) { return a + b; }
  void Count(Overloads o) { o.Chosen(); }
  void Mismatch(Overloads o) { o.Chosen(1); }
}
