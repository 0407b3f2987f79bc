class Item
{
  int value;
  Item(int v) { value = v; }
}
class Scopes
{
  static int Find()
  {
    int found = 0;
    for (int i = 0; i < 10; i++)
    {
      Item outer = new Item(i);
      if i > 1
      {
        Item middle = new Item(i * 10);
        while true
        {
          Item inner = new Item(i * 100);
          found = inner.value + middle.value + outer.value;
          break;
        }
        if found > 0 { return found; }
      }
      continue;
    }
    return -1;
  }
  static int Main()
  {
    print(Find());
    return 0;
  }
}
