struct Counter { static int count; int value; }
class Inferred
{
  var number = 1;
}
class Pair<A, B> { A first; B second; }
class Uses
{
  Pair<int> half;
  int<string> basic;
  Pair<int, string> whole;
}
