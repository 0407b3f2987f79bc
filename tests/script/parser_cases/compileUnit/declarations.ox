enum E { A, B = 2, C = 0x10 }
struct P<T> { T x; int y = 1, z; }
sealed class C<T> : Base, IThing { }
interface I { void f(int a); }
extension string { int count() { return 0; } }
class Two { } class Three { }
