class Control
{
  static int Classify(int n)
  {
    switch n
    {
      case 1: return 10;
      case 2, 3: return 20;
      case 9: return 30;
      default: return 40;
    }
    return 0;
  }
  static int Loops()
  {
    int total = 0;
    int i = 0;
    while i < 5 { total += i; i++; }
    do { total += 100; } while total < 300;
    for (int j = 0; j < 20; j++)
    {
      if j == 3 { continue; }
      if j == 6 { break; }
      total += 1000;
    }
    return total;
  }
  static int Ranges()
  {
    int sum = 0;
    for k in 0..<4 { sum += k; }
    for k in 1...3 { sum += k * 10; }
    return sum;
  }
  static bool Logic(int a, int b) { return a > 0 && b > 0 || a < -10; }
  static int Main()
  {
    print(Classify(1));
    print(Classify(3));
    print(Classify(9));
    print(Classify(7));
    print(Loops());
    print(Ranges());
    printBool(Logic(1, 2));
    printBool(Logic(1, -2));
    printBool(Logic(-11, -2));
    int x = 5;
    print(x > 3 ? 1 : 2);
    return -3;
  }
}
