class P
{
  int hp;
  P other;
  int Get(int bonus)
  {
    int local = hp;
    return local + bonus + other.hp;
  }
}
