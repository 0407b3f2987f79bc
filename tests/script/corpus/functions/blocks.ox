void NotExecutable()
{
  "text";
  int a = 1;
}
void StopsAtFailure()
{
  int a = 1;
  var b = default(void);
  "never checked";
}
static int Add(int a, int b)
{
  return 0;
}
