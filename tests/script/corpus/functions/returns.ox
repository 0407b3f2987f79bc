int NoReturn()
{
  int a = 1;
}
void NothingNeeded()
{
  int a = 1;
}
CoroutineVoid Steps()
{
  yield break;
}
Coroutine<int> Numbers()
{
  yield return 1;
}
Coroutine<int> WrongYield()
{
  yield return "x";
}
void ValueFromVoid()
{
  return 1;
}
int TextForInt()
{
  return "s";
}
void Bare()
{
  return ;
}
