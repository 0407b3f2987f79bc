// Added to the bundled game by the player's tests: what its classes reach, logged.

// The built-in types at game start, in one line of the player's log: a regular expression's
// replacement and a caseless match, a calendar month, a month added, a colour packed, a point
// moved by a matrix, a number read, the first scene's picture and a JSON text.
class BuiltinsTour
{
  static
  {
    Regex marks = new Regex("X", "");
    string replaced = marks.Replace("aXbXc", "-$$0-");
    Regex hall = new Regex("hall", "i");
    bool found = hall.Match("The HALL");
    int february = DateTime.DaysInMonth(2024, 2);
    string month = DateTime(2021, 1, 31).AddMonths(1).ToString("%Y-%m-%d");
    Color tint = Color(1.0, 0.5, 0.0, 1.0);
    vec4 moved = mat4.Translate(1.0, 2.0, 3.0) * vec4(0.0, 0.0, 0.0, 1.0);
    int sixteen = int.Parse("0x10");
    // The packer renames the game's files: the path comes from the first scene's picture.
    Picture room = Graphics.LoadFromFile(Scenes.Index(0).Sprite.GetPath());
    string size = "none";
    if (room != null) { size = room.Size.ToString(); }
    bool noDocument = Json.Parse("{}") == null;
    Debug.Print("Orvex built-ins: ${replaced} ${found} ${february} ${month} ${tint.Int} ${moved.ToString()} ${sixteen} ${size} ${noDocument}");
  }
}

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

// Times the first 60 frames the game behaviour sees: one line at the first, one after the 60th
// with the frame times of the 59 after the first added up and the shortest and longest of all.
class FrameLogger : GameBehaviour
{
  int frames;
  int sum;
  int shortest;
  int longest;
  FrameLogger(Game owner) : GameBehaviour(owner) { }
  override void Update(int delta)
  {
    if (frames < 60)
    {
      frames = frames + 1;
      if (frames == 1)
      {
        shortest = delta;
        longest = delta;
        Debug.Print("Orvex: the game behaviour's first update after " + delta.ToString() + " ms");
        Scene scene = game.CurrentScene;
        scene.AttachBehaviour(new SceneStepper(scene, 1));
      }
      else
      {
        sum = sum + delta;
      }
      if (delta < shortest) { shortest = delta; }
      if (delta > longest) { longest = delta; }
      if (frames == 10)
      {
        Debug.Print("Orvex: 10 updates of the game behaviour");
      }
      if (frames == 60)
      {
        Debug.Print("Orvex: 60 updates of the game behaviour, the last 59 of " + sum.ToString() + " ms, each of " +
                    shortest.ToString() + " to " + longest.ToString() + " ms");
      }
    }
  }
}

// Logs the first physics step of the scene it is attached to; it stays attached to the end.
class SceneStepper : SceneBehaviour
{
  bool stepped;
  SceneStepper(Scene scene, int id) : SceneBehaviour(scene, id) { }
  override void FixedUpdate()
  {
    if (!stepped)
    {
      stepped = true;
      Debug.Print("Orvex: the scene's behaviour steps");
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
