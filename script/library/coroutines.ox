// The classes a coroutine is lowered onto: a state machine derives from one and overrides
// "Resume", which runs it to its next suspension and tells whether it has more to run.
class Coroutine<T>
{
  T Current;
  virtual bool Resume() { return false; }
  CoroutineEnumerator<T> GetEnumerator() { return new CoroutineEnumerator<T>(this); }
}
class CoroutineVoid
{
  virtual bool Resume() { return false; }
}
class CoroutineEnumerator<T>
{
  Coroutine<T> routine;
  CoroutineEnumerator(Coroutine<T> started) { routine = started; }
  bool MoveNext() { return routine.Resume(); }
  T Current { get { return routine.Current; } }
}
