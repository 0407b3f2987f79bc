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
      if (frames == 1)
      {
        Scene scene = game.CurrentScene;
        scene.AttachBehaviour(new SceneStepper(scene, 1));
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
