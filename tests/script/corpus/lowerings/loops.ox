class Loops
{
  void a() { }
  Coroutine<int> While(int n)
  {
    int i = 0;
    while i < n
    {
      if i == 5 { break; }
      i = i + 1;
      if i == 2 { continue; }
      yield return i;
    }
    yield return 0 - 1;
  }
  Coroutine<int> For()
  {
    for (int i = 0; i < 3; i = i + 1)
    {
      if i == 1 { continue; }
      yield return i;
    }
  }
  Coroutine<int> If(bool b)
  {
    if b { yield return 1; } else { a(); }
    yield return 2;
  }
  Coroutine<int> Switch(int n)
  {
    switch n
    {
      case 1: yield return 10;
      case 2: a();
      default: yield return 30;
    }
    yield return 40;
  }
  Coroutine<int> Plain(bool more)
  {
    while more { if more { break; } continue; }
    yield return 1;
  }
  Coroutine<int> Each(int[] items)
  {
    for item in items { yield return item; }
  }
}
