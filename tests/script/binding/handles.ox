// Reads and writes the fixture game's objects through handles: the game symbol, links, link
// lists, the table's static class, a list made from an array (detached: its changes stay
// in it), an empty link, names as the string built-ins hold them, and the game's own
// scene list, which a script may only reorder (its scenes stay).
class Reader {
  static void Main() {
    print(game.HoldTime);
    Scene current = game.CurrentScene;
    print(current.MusicVolume);
    print(Scenes.Len());
    Scene first = Scenes.Index(0);
    print(first.MusicVolume);
    printBool(first.ScrollOnEdges);
    SceneList scenes = game.SceneLinks;
    print(scenes.Len());
    print(scenes.Index(1).MusicVolume);
    printBool(scenes.Index(1).Eq(current));
    printBool(scenes.Index(0).Eq(current));
    first.MusicVolume = 43;
    print(Scenes.Index(0).MusicVolume);
    print(first.Id);
    print(first.TableId);
    Scene[] all = scenes.ToArray();
    print(all.Len);
    print(all[1].MusicVolume);
    SceneList made = new SceneList(all);
    made.Remove(current);
    print(made.Len());
    print(scenes.Len());
    made.Add(current);
    made.Add(null);
    print(made.Len());
    print(made.Index(1).MusicVolume);
    print(game.SceneLinks.Len());
    Scene none = game.FirstScene;
    print(none.Id);
    print(none.MusicVolume);
    printBool(none.Eq(current));
    game.CurrentScene = first;
    print(game.CurrentScene.MusicVolume);
    printBool(Scenes.Index(2) == null);
    SceneList owned = game.SceneLinks;
    owned.Remove(current);
    print(Scenes.Len());
    printString(first.Name);
    printString(Scenes.Index(1).ToString());
  }
}
