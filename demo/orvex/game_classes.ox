class Greeting
{
  static bool ready;
  static
  {
    ready = true;
    Debug.Print("Orvex: the game's classes are loaded");
    FrameLogger logger = new FrameLogger(game);
    game.AttachBehaviour(logger);
  }
}

// Logs the first 60 frames the game behaviour sees, with their times.
class FrameLogger : GameBehaviour
{
  int frames;
  FrameLogger(Game owner) : GameBehaviour(owner) { }
  override void Update(int delta)
  {
    if (frames < 60)
    {
      frames = frames + 1;
      Debug.Print("Orvex: frame " + frames.ToString() + " after " + delta.ToString() + " ms");
    }
  }
}

// The embedded library in the game's code: words counted in a map, their counts sorted in a list.
class WordCounts
{
  static
  {
    Map<string, int> counts = new Map<string, int>();
    string[] words = ["door", "key", "door", "lamp", "key", "door"];
    for word in words { counts[word] += 1; }
    List<int> sorted = new List<int>();
    for entry in counts { sorted.Add(entry.Value); }
    sorted.Sort();
    Debug.Print("Orvex: the library counts " + counts.Len.ToString() + " words, sorted " + sorted[0].ToString() + " "
                + sorted[1].ToString() + " " + sorted[2].ToString() + ", door " + counts["door"].ToString());
  }
}
