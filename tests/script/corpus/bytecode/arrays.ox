class Item
{
  int value;
  Item(int v) { value = v; }
  ~Item { print(value); }
}
class Arrays
{
  static Item[] kept;
  static void Main()
  {
    int[] numbers = new int[](3);
    print(numbers.Len);
    Item[] none = new Item[](0);
    print(none.Len);
    kept = new Item[](2);
    print(kept.Len);
    Item one = new Item(7);
  }
}
