// What the game's code reaches of the script API: a closure that Qel.MainLoop calls every
// frame, one that Qel.SetDelay calls back once its delay ran out, the hash codes of the
// library's maps, items of enums found by name, where the current character's speech text is
// shown, and an object a static field keeps until the player shuts down.
enum Mood { Calm = 2, Curious = 5 }

class ApiCalls
{
  static int frames;
  static ApiCalls kept;
  static
  {
    ApiCalls calls = new ApiCalls();
    kept = calls;
    Qel.MainLoop += calls.Frame;
    Qel.SetDelay(200.0, () => ApiCalls.Later());
    Debug.Print("Orvex: the hash code of Quenvaline is " + Array.GetHashCode("Quenvaline").ToString());
    Debug.Print("Orvex: Mood.Index gives Curious " + Mood.Index("Curious").ToString() + ", Stormy " +
                Mood.Index("Stormy").ToString() + "; Ease.Index gives BounceOut " + Ease.Index("BounceOut").ToString());
  }
  ~ApiCalls { Debug.Print("Orvex: the object kept for the whole game is released"); }
  void Frame()
  {
    frames = frames + 1;
    if (frames == 3)
    {
      Debug.Print("Orvex: Qel.MainLoop called 3 frames");
    }
    if (frames == 30)
    {
      point anchor = game.CurrentCharacter.TextPosition;
      Debug.Print("Orvex: the current character's text is shown at " + anchor.x.ToString() + "," + anchor.y.ToString());
    }
  }
  static void Later() { Debug.Print("Orvex: Qel.SetDelay called back after 200 ms"); }
}
