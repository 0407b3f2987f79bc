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
    if total > 0 { yield break; }
    yield return 0;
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
  Coroutine<string> Formatted(int x)
  {
    Func<int> twice = [x] () => x + x;
    yield return "${x|02d}";
    yield return "${twice()|03d} of ${x}";
  }
  Coroutine<int> Jumps(int n)
  {
    for (int i = 0; i < n; i = i + 1)
    {
      if i == 1 { continue; }
      switch i
      {
        case 3: yield return 30;
        case 4: break;
        default: yield return i;
      }
      if i == 5 { break; }
    }
    yield return 99;
  }
  Coroutine<int> WaitDeep(int frames)
  {
    int i = 0;
    while i < 3
    {
      if i == 1 { wait(null, frames); printString("waited"); }
      yield return i;
      i = i + 1;
    }
  }
  void Later(int frames)
  {
    printString("later begins");
    wait(null, frames);
    printString("later ends");
  }
}
class Frames
{
  static void Main()
  {
    Run run = new Run();
    step("NestedLoops", run.NestedLoops(2));
    step("BreakDeep", run.BreakDeep(2));
    step("DoWhileOnce", run.DoWhile(false));
    step("DoWhileThrice", run.DoWhile(true));
    step("ElseIfFirst", run.ElseIf(1));
    step("ElseIfSecond", run.ElseIf(2));
    step("ElseIfLast", run.ElseIf(5));
    step("Hoisted", run.Hoisted(1));
    step("StateLocal", run.StateLocal());
    step("SameNamesFirst", run.SameNames(true));
    step("SameNamesElse", run.SameNames(false));
    step("Formatted", run.Formatted(4));
    step("Jumps", run.Jumps(7));
    step("WaitDeep", run.WaitDeep(2));
    step("Waits", Frames.Waits(run));
  }
  static CoroutineVoid Waits(Run run)
  {
    run.Later(3);
    yield return;
    yield break;
  }
}
