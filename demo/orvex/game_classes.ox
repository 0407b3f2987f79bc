// The game's title at the top of the screen over the first three seconds of play, in the game's
// font; the menus show their own.
class GameTitle : GameBehaviour
{
  static GameTitle shown;
  static Font font;
  static point at;
  static int played;
  static bool playing;
  int frames;
  static
  {
    shown = new GameTitle(game);
    game.AttachBehaviour(shown);
  }
  GameTitle(Game owner) : GameBehaviour(owner) { }
  // The font is the game's once its first frames ran.
  override void Update(int delta)
  {
    frames = frames + 1;
    if (frames == 30)
    {
      font = Font.Current;
      if (font == null) { font = Fonts.Index(0); }
      point size = font.Dimension("Quenvaline Demo");
      at = point((1280 - size.x) / 2, 24);
      Graphics.AddDrawFunc(() => GameTitle.Draw(), 1);
    }
    if (font != null && playing && played < 3000) { played = played + delta; }
  }
  override void SceneChanged()
  {
    playing = true;
    if (game.CurrentScene.Name == "Menu") { playing = false; }
    if (game.CurrentScene.Name == "Options") { playing = false; }
    if (game.CurrentScene.Name == "Ending") { playing = false; }
  }
  static void Draw()
  {
    if (font != null && playing && played < 3000) { font.Draw("Quenvaline Demo", at, 1.0); }
  }
}
