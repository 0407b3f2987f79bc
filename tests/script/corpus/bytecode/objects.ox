interface IShape { int Area(); }
interface INamed { int Code(); }
class Shape : INamed
{
  int side;
  Shape(int s) { side = s; }
  virtual int Area() { return 0; }
  int Code() { return side * 7; }
}
class Square : Shape, IShape
{
  Square(int s) : Shape(s) { }
  override int Area() { return side * side; }
}
class Node
{
  int value;
  Node next;
  Node(int v) { value = v; }
  int Value() { return value; }
}
class Objects
{
  static int Through(IShape shape) { return shape.Area(); }
  static int Named(INamed named) { return named.Code(); }
  static int Main()
  {
    Square square = new Square(4);
    Shape shape = square;
    print(shape.Area());
    print(Through(square));
    print(Named(square));
    Node first = new Node(1);
    first.next = new Node(2);
    print(first.next.Value());
    Node none = null;
    Node chosen = none ?? first;
    print(chosen.value);
    object boxed = 5 as object;
    if boxed is int { print(1); } else { print(0); }
    object plain = first;
    if plain is Node n { print(n.value + 10); }
    Node maybe = plain as Node;
    print(maybe.value);
    return 0;
  }
}
