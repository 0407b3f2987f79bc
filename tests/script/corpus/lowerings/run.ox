class Run
{
  Coroutine<int> NestedLoops(int rows)
  {
    for (int row = 0; row < rows; row = row + 1)
    {
      int column = 0;
      while column < 2
      {
        yield return row * 10 + column;
        column = column + 1;
      }
    }
  }
  Coroutine<int> BreakDeep(int limit)
  {
    int i = 0;
    while true
    {
      if i == limit
      {
        if true { yield break; }
      }
      yield return i;
      i = i + 1;
    }
  }
  Coroutine<int> DoWhile(bool again)
  {
    int passes = 0;
    do
    {
      passes = passes + 1;
      yield return passes;
    } while again && passes < 3;
  }
  Coroutine<int> ElseIf(int n)
  {
    if n == 1 { yield return 1; }
    else if n == 2 { yield return 2; }
    else { yield return 3; }
    yield return 4;
  }
  Coroutine<int> Hoisted(int start)
  {
    int total = start;
    Func<int> read = [total] () => total;
    yield return read();
    total = total + 5;
    yield return read();
  }
  Coroutine<int> StateLocal()
  {
    int state = 7;
    yield return state;
    state = state + 1;
    yield return state;
  }
  Coroutine<int> SameNames(bool first)
  {
    if first { int x = 1; yield return x; }
    else { int x = 2; yield return x; }
    if first { int x = 3; yield return x; x = x + 1; yield return x; }
  }
  Coroutine<int> Formatted(int x)
  {
    Func<int> twice = [x] () => x + x;
    string shown = "${x|02d}";
    yield return twice();
  }
}
