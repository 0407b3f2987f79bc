class Animal { }
class Dog : Animal { }
struct Pair { int a; int b; }
class Use
{
  void Boxed(object o, Animal a, Pair pair)
  {
    bool b1 = o is int;
    bool b3 = a is Dog;
    Dog d = a as Dog;
    Animal up = d as Animal;
    object boxed = 5 as object;
    int back = o as int;
    string text = o as string;
    object pairBox = pair as object;
    Pair pairBack = o as Pair;
  }
  void Unrelated(Animal a) { bool b2 = a is int; }
  void Literal() { bool b4 = 5 is int; }
  void Twice(object o) { bool b5 = o is Animal named; bool b6 = o is Animal named; }
  void AddressAsCode(IntPtr p) { var f = p as FuncPtr<void>; }
  void NotAValue(Animal a) { int i = a as int; }
  void NotAnObject(Pair pair) { string s = pair as string; }
}
