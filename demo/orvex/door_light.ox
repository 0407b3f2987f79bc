// The light that falls through the hall's door, left ajar: a behaviour component of the door
// draws it along the door's open edge, in the colour (0xBBGGRR), the width and at the opacity
// its parameters give.
class DoorLight : ObjectBehaviour
{
  int shade;
  float strength;
  int width;
  point top;
  point bottom;
  DoorLight(Object door, int id, int colour, float opacity, int lines, point from, point to) : ObjectBehaviour(door, id)
  {
    shade = colour;
    strength = opacity;
    width = lines;
    top = from;
    bottom = to;
  }
  override void Render()
  {
    for (int line = 0; line < width; line = line + 1)
    {
      Graphics.DrawLine(point(top.x + line, top.y), point(bottom.x + line, bottom.y), shade, strength);
    }
  }
}
