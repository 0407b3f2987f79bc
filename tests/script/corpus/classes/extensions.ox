extension int
{
  void Bad() { }
  virtual int Virtual() { return 1; }
  static int Twice(int a) { return 1; }
  static void Twice(int b) { }
  static int Twice(string a) { return 2; }
  static int Twice(char a) { return 3; }
}
extension Unknown { static void Nothing() { } }
extension Array { static int Sum(int[] values) { return 0; } }
class Holder { int[] values; }
