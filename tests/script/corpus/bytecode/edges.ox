class Edges
{
  static int Three(int a, int b, int c) { return c; }
  static int Call() { return Three(1, 2, 3); }
  static void Locals() { int first = 1; bool flag = true; float f = 3; float g = 16777217; }
  static object Box() { return 5 as object; }
  static int Switch(int n) { switch n { case 1, 2: return 1; default: return 0; } return 2; }
}
