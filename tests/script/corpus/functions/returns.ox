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
  break;
}
Coroutine<int> Numbers()
{
  return 1;
}
Coroutine<int> WrongYield()
{
  return "x";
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
