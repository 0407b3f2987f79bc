enum Color { Red, Green, Blue }
class Switches
{
  void OnInt(int n) { switch n { case 1, 2: int a = 0; case 'a': int b = 1; default: int c = 3; } }
  void OnFloat(float f) { switch f { case 1: int a = 0; } }
  void OnString(string s) { switch s { case "a": int a = 0; case "b": int b = 1; } }
  void OnEnum(Color c) { switch c { case Color.Red: int a = 0; case Color.Green: int b = 1; } }
  void Duplicates(int n) { switch n { case 1: int a = 0; case 2, 1: int b = 1; } }
  void Breaks(int n) { switch n { case 1: break; } }
  void FailingBlock(int n) { switch n { case 1: int a = missing; case 2: int b = 5; } }
}
