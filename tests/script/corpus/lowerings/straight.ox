class Straight
{
  void a() { }
  void b() { }
  Coroutine<int> Numbers()
  {
    a();
    yield return 1;
    b();
  }
  CoroutineVoid Bare() { yield return; yield break; }
  CoroutineVoid Waits(int frames)
  {
    int left = frames;
    wait(null, left);
    yield break;
  }
  void Later() { a(); wait(null, 2); b(); }
}
