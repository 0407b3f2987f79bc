// Added to the bundled game by the player's tests, logging what the game's code reaches of the
// script API: a closure that Qel.MainLoop calls every frame, one that Qel.SetDelay calls back
// once its delay ran out, the hash codes of the library's maps, items of enums found by name,
// where the current character's speech text is shown, a font's measure of the game's title and a
// draw function that writes it with that font for ten frames, the entities of a running object
// and of one in another scene, the running one's body and a movie started on it, and an object a
// static field keeps until the player shuts down.
enum Mood { Calm = 2, Curious = 5 }

class ApiCalls
{
  static int frames;
  static int drawn;
  static ApiCalls kept;
  static Font font;
  static point titleAt;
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
      font = Font.Current;
      if (font == null) { font = Fonts.Index(0); }
      point size = font.Dimension("Quenvaline Demo");
      Debug.Print("Orvex: Font.Dimension of Quenvaline Demo is " + size.x.ToString() + "x" + size.y.ToString() +
                  ", line height " + font.LineHeight.ToString());
      titleAt = point((1280 - size.x) / 2, 24);
      Graphics.AddDrawFunc(() => ApiCalls.Overlay(), 1);
      ObjectsOfTheHall();
    }
  }
  static void Overlay()
  {
    drawn = drawn + 1;
    if (drawn <= 10) { font.Draw("Quenvaline Demo", titleAt, 1.0); }
    if (drawn == 10)
    {
      Debug.Print("Orvex: a draw function drew 10 frames with Font.Draw");
    }
  }
  // The entrance stands in the hall, where the game starts; the gate in the garden.
  static void ObjectsOfTheHall()
  {
    Object entrance = Objects.Index(0);
    entrance.StartMovie(game.Intro, false, 0.25, point(0, 0), false);
    Movie shown = entrance.Movie;
    Debug.Print("Orvex: the entrance runs as an entity: " + (entrance.EntityId >= 0).ToString() + ", the gate's entity is " +
                Objects.Index(2).EntityId.ToString() + ", the entrance has a body: " + (entrance.GetBody() != null).ToString() +
                ", a movie plays on it: " + (shown != null).ToString());
    if (shown != null) { shown.Finish(); }
  }
  static void Later() { Debug.Print("Orvex: Qel.SetDelay called back after 200 ms"); }
}
