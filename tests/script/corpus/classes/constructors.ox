class Parent { Parent(int n) { } }
class Child : Parent
{
  Child(int n) : Parent(1), this(2) { }
  Child(string s) : this(1), Parent(2) { }
}
class Inherits : Parent { outlet int extra; }
