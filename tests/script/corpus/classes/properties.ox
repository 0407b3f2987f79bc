class Car
{
  int Speed { get; set; }
  string Name { get; } = "car";
  static int Count { get; set; }
  int Doubled { get { return Speed; } set { } } = 2;
  virtual float Weight { get; set; }
}
class Sports : Car
{
  override float Weight { get; set; }
}
