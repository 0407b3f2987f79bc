class D {
  int x;
  int X => 1;
  int f() { }
  T g<T>(T a) { }
  C() { }
  ~C { }
  static { }
  ref int h() { }
  int a, b = 1, c(2, 3);
  var v = 1, w = 2;
  static outlet int s;
  unowned var u = b;
  weak Node n;
  int P => 5;
  int Q { get; set; } = 3;
  int R { get => a; }
  int S { get { return a; } set { a = 1; } }
  static int T { get; }
  Foo(int a) : Base(a), count(2) { }
  int[][] arrays;
  T Max<T>(T a, T b) { return a; }
  static T Min<T>(T a, T b) { return b; }
  Map<string, int> m() { }
  Map<string, Map<string, int>> nested;
  void params() { }
  void more(int a, ref float[] b) { }
  void refs(ref int x, ref ref int y) { }
  virtual void v() { }
  override string ToString() { return "D"; }
}
