class Item {
  int v;
  ~Item { Print(v); }
  static Item[] items;
  static void Read(int i) { Print(items[i].v); }
  static {
    items = new Item[](2);
    items[0] = new Item();
    items[0].v = 7;
    items[1] = new Item();
    items[1].v = 8;
    Read(2);
    Print(100);
  }
  static void Main() {
    Read(1);
    Read(999);
    Print(101);
  }
}
