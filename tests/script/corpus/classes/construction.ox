class Foo
{
  int count;
  string label;
  void Run() { }
}
class Pick
{
  int taken;
  Pick(int a) { taken = 1; }
  Pick(float a) { taken = 2; }
}
class Use
{
  void Make()
  {
    Foo a = new Foo() { count = 3, label = "x" };
    Foo b = new Foo() { Run = 1, missing = 2, count = 4 };
    int[] c = new int[](2, 3);
    int[] d = new int[]("many");
    int[] e = new int[](4);
    int[] f = new int[](5) { count = 1 };
    int[] g = new int[]();
    Pick h = new Pick(1);
    Pick i = new Pick("no");
    Foo j = new Foo(1);
    Foo k = new Foo() { int extra; void Run() { } };
    Foo l = new Foo(7) { void Run() { } };
    Unknown m = new Unknown();
  }
}
