// The game's title at the top of the screen over the first seconds of play, in the game's font.
class GameTitle
{
  static GameTitle shown;
  static int drawn;
  static Font font;
  static point at;
  int frames;
  static
  {
    GameTitle title = new GameTitle();
    shown = title;
    Qel.MainLoop += title.Frame;
  }
  // The font is the game's once its first frames ran.
  void Frame()
  {
    frames = frames + 1;
    if (frames != 30) { return; }
    font = Font.Current;
    if (font == null) { font = Fonts.Index(0); }
    point size = font.Dimension("Quenvaline Demo");
    at = point((1280 - size.x) / 2, 24);
    Graphics.AddDrawFunc(() => GameTitle.Draw(), 1);
  }
  static void Draw()
  {
    if (drawn >= 150) { return; }
    drawn = drawn + 1;
    font.Draw("Quenvaline Demo", at, 1.0);
  }
}
