interface I { void f(); void g(); }
class A : I
{
  virtual int P { get { return 1; } set { } }
  virtual void m() { }
  void f() { }
  void g() { }
}
class B : A
{
  override void m() { }
  override int P { get { return 2; } set { } }
}
class C : B, J
{
  void h() { }
}
interface J { void h(); }
class Wrong : A
{
  virtual void m() { }
}
class Missing : A
{
  void m() { }
  override void n() { }
  override void f() { }
}
class Half : J
{
}
