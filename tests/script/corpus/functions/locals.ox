int Locals(int x, int x)
{
  int x = 3;
  int a = 1;
  int a = 2;
  var b = 5;
  float f = 1;
  string s = 1;
  return 3;
}
