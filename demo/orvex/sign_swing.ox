// The garden sign slides aside when the player presses S, and back at the next press.
class SignSwing : ObjectBehaviour
{
  int target;
  int shown;
  SignSwing(Object sign, int id) : ObjectBehaviour(sign, id) { }
  void Push()
  {
    if (target == 0) { target = 60; } else { target = 0; }
  }
  override void Update(int delta)
  {
    if (shown == target) { return; }
    int step = delta / 4 + 1;
    if (shown < target) { shown = shown + step; if (shown > target) { shown = target; } }
    else { shown = shown - step; if (shown < target) { shown = target; } }
    Offset = point(shown, 0);
  }
}

// Hands the key to the sign's behaviour while the garden is the current scene.
class SignKeeper : GameBehaviour
{
  static
  {
    game.AttachBehaviour(new SignKeeper(game));
  }
  SignSwing swing;
  SignKeeper(Game owner) : GameBehaviour(owner) { }
  override void SceneChanged()
  {
    swing = null;
    Object sign = Objects.Index("Sign");
    if (game.CurrentScene.Name != "Garden") { return; }
    swing = new SignSwing(sign, 1);
    sign.AttachBehaviour(swing);
  }
  override void KeyboardEvent(KeyEvent evt)
  {
    if (swing != null && evt.Type == EventType.KeyDown && evt.KeyCode == 115) { swing.Push(); }
  }
}
