class CoroutineVoid { static int Local; }
class Names
{
  int field;
  static int shared;
  static int Helper() { return 1; }
  int ParameterFirst(int value) { int value = 2; return value; }
  int LocalClass() { return CoroutineVoid.Local; }
  int LibraryClass() { return pobject.Missing; }
  int TypeName() { return int(3); }
  int BareField() { return field; }
  int StaticField() { return shared; }
  static int ClassStack() { return Helper(); }
  int Local() { int a = 1; int b = a; return b; }
  void Unknown() { int a = missing; }
  void ByValue(int p) { Take(ref p); }
  void TypeByRef() { Take(ref Names); }
  void Take(ref int target) { }
  void RefLocal() { int a = 1; Take(ref a); }
  void RefParameter(ref int p) { int copy = p; }
}
