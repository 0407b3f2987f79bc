// Engine fields of the fixture game's objects changed in place: a sprite's mutating method,
// a rect's field and a string's indexer change the getter's copy, which goes back through
// the setter; the text of an object, null included; Math.Round's two forms; engine values
// assigned.
class Target {
  int n;
}
class EngineFields {
  static Target kept;
  static void Main() {
    Scene first = Scenes.Index(0);
    first.Sprite.SetPath("pics/door.png");
    printString(first.Sprite.GetPath());
    first.ScrollableArea.w = 5;
    print(first.ScrollableArea.w);
    game.GameName[0] = 'X';
    printString(game.GameName);
    Target none;
    printString(none.ToString());
    Target some = new Target();
    printBool(some.ToString().StartsWith("{Target:"));
    printDouble(Math.Round(2.5d));
    printDouble(Math.Round(-2.5d));
    printFloat(Math.Round(0.5));
    printFloat(Math.Round(-2.5));
    kept = new Target();
    Counts(kept);
    kept.n = kept.n + 1;
    Counts(kept);
    // Engine values whose bytes are not fields take their own copy routine.
    mat4 moved = mat4();
    moved = mat4.Translate(1.0, 2.0, 3.0);
    printFloat((moved * vec4(0.0, 0.0, 0.0, 1.0)).y);
    DateTime day = DateTime(2021, 1, 31);
    day = DateTime(2024, 2, 1);
    printString(day.ToString("%Y-%m-%d"));
  }
}
