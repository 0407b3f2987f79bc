class Holder
{
  byte small;
  int after;
  Holder partner;
  int Twice() { return after * 2; }
  void Report() { print(after); }
}
class Values
{
  static Holder Make(int value)
  {
    Holder made = new Holder();
    made.after = value;
    return made;
  }
  static int Main()
  {
    long big = 5000000000L;
    printLong(big + 1L);
    double precise = 2.5d;
    printDouble(precise * 4.0d);
    printDouble(Math.Sqrt(precise * precise));
    printDouble(Math.Pow(2.0d, 10.0d));
    int zero = default(int);
    print(zero);
    Holder holder = Make(21);
    holder.after = holder.after + 1;
    print(holder.after);
    Holder nobody = null;
    nobody?.Report();
    holder?.Report();
    weak Holder watcher = Make(3);
    watcher?.Report();
    Holder kept = Make(4);
    weak Holder seen = kept;
    print(seen.after);
    holder.partner = kept;
    kept = null;
    print(holder.partner.after);
    return 0;
  }
}
