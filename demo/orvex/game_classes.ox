class Greeting
{
  static bool ready;
  static
  {
    ready = true;
    Debug.Print("Orvex: the game's classes are loaded");
  }
}
