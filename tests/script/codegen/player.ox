struct Spot {
  int x;
  int y;
}
class Base {
  int b;
  Base() { Print(1); }
  ~Base { Print(90); }
}
class Player : Base {
  int hp;
  string name;
  Player other;
  weak Player buddy;
  static int count;
  static Spot home;
  Player() : this(Bump(5)) { Print(3); }
  Player(int h) { hp = h; Print(2); }
  ~Player { Print(80); Print(hp); }
  void Move(int x, float y) { Print(x); }
  void Hit(int d) { Print(d); }
  static int Bump(int v) { Print(100); return v; }
  static void Pair(Player a, Player b) { Print(a.hp); Print(b.hp); }
  static Spot Where() { Spot s; return s; }
  static void Main() {
    count = 4;
    Print(count);
    Player p = new Player();
    Print(p.hp);
    p.Move(7, 1.5);
    weak Player w = new Player(4);
    Print(11);
    Pair(new Player(12), new Player(13));
    Print(14);
    p.other = new Player(15);
    p.buddy = p.other;
    Print(16);
    Player q = new Player(17) { hp = 18 };
    Print(q.hp);
  }
}
