class StateMachineUser
{
  Coroutine<int> Count() { yield return 1; }
}
class Bad
{
  bool Ready() { return true; }
  void Take(int value) { }
  Coroutine<int> Counted(ref int counter) { yield return counter; }
  void InCondition() { if Ready() { wait(null, 1); } while Ready() { int n = wait(null, 2); } }
  void InArgument() { Take(wait(null, 3)); }
  void InTest() { if wait(null, 4) { } }
}
