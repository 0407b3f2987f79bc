class C<T> : Base, I {
  int a = 1, b(2, 3);
  static outlet weak Foo f;
  void f() {}
  static void g() {}
  T h<U>(U u) { return u; }
  C() {}
  C(int a) : Base(a, 2) {}
  ~C {}
  static {}
}
interface I { int m(string s); }
extension string { int Len2() { return 2; } static void s() {} }
