class Loops
{
  void WhileInt(int n) { while n { int a = 0; } }
  void IfInt(int n) { if n { int a = 0; } }
  void ForInt(int n) { for (; n; ) { int a = 0; } }
  void ForScope(bool more)
  {
    for (int i = 0, j = 1; more; ) { int a = i; }
    int k = i;
  }
  void ForFails(bool more)
  {
    int outer = 1;
    for (int i = missing; more; ) { }
  }
  void DoWhile(bool b) { bool c = b; do { c = false; } while c; }
  void Nested(bool a, bool b)
  {
    if a { int x = 2; }
    else if b { int x = 3; }
    else { int x = 4; }
  }
  void Leaves(bool more) { while more { if more { break; } continue; } }
  int IfNoElse(bool b) { if b { return 1; } }
  int IfElse(bool b) { if b { return 1; } else { return 2; } }
  int IfElseIf(bool b, bool c) { if b { return 1; } else if c { return 2; } }
  int IfElseIfElse(bool b, bool c) { if b { return 1; } else if c { return 2; } else { return 3; } }
  int WhileReturns(bool b) { while b { return 1; } }
  int ForReturns() { for (;;) { return 1; } }
  int ForeachReturns(int[] items) { for item in items { return item; } }
  int SwitchReturns(int n) { switch n { case 1: return 1; default: return 2; } }
}
