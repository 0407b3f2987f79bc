// The classes a coroutine is lowered onto: a state machine derives from one and overrides
// "Resume", which runs it to its next suspension and tells whether it has more to run.
class Coroutine<T>
{
  T Current;
  virtual bool Resume() { return false; }
  CoroutineEnumerator<T> GetEnumerator() { return new CoroutineEnumerator<T>() { _cor = this }; }
}
class CoroutineVoid
{
  CoroutineVoid() { }
  ~CoroutineVoid { }
  virtual bool Resume() { return false; }
}
// A foreach over a coroutine resumes it once a step and yields its Current.
class CoroutineEnumerator<T>
{
  Coroutine<T> _cor;
  T Current { get { return _cor.Current; } }
  bool MoveNext() { return _cor.Resume(); }
}
