enum Color { Red, Green }
class Indexed
{
  int Index(int at) { return at; }
  void Newindex(int at, int value) { }
}
class Props
{
  int plain;
  static int count;
  static int Total { get { return 1; } }
  int Fixed { get { return 2; } }
}
class Members
{
  int Len;
  int Length(int[] a) { return a.Len; }
  int Element(int[] a, int i) { return a[i]; }
  int Missing(Props p) { return p.nothing; }
  int NoClass() { return (null).x; }
  int NoIndex(int x) { return x[0]; }
  int StaticProperty(Props p) { return p.Total; }
  int StaticVar(Props p) { return p.count; }
  int InstanceThroughType() { return Props.plain; }
  int Read(Indexed c, int i) { return c[i]; }
  void RefIndexer(Indexed c) { TakeRef(ref c[0]); }
  void TakeRef(ref int target) { }
  Color Entry() { return Color.Red; }
  IntPtr Intrinsic(int[] a) { return a.IntPtr; }
  void RefProperty(Props p) { TakeRef(ref p.Fixed); }
}
