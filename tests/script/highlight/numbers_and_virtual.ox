class A
{
  virtual int F() { return 42 + 0x10 + 1.5; }
}
