// A subtractive random generator: a seed always gives the same sequence, and one made without a
// seed uses a fixed one.
class Random
{
  int MBIG = 2147483647;
  int MSEED = 161803398;
  int MZ = 0;
  int inext;
  int inextp;
  int[] SeedArray = new int[](56);

  Random() : this(239846235) { }

  Random(int Seed)
  {
    int n = Seed == int.MinValue ? int.MaxValue : Math.Abs(Seed);
    int mj = MSEED - n;
    SeedArray[55] = mj;
    int mk = 1;
    for (int i = 1; i < 55; i++)
    {
      int ii = (21 * i) % 55;
      SeedArray[ii] = mk;
      mk = mj - mk;
      if mk < 0 { mk += int.MaxValue; }
      mj = SeedArray[ii];
    }
    for (int pass = 1; pass < 5; pass++)
    {
      for (int k = 1; k < 56; k++)
      {
        SeedArray[k] -= SeedArray[1 + (k + 30) % 55];
        if SeedArray[k] < 0 { SeedArray[k] += int.MaxValue; }
      }
    }
    inext = 0;
    inextp = 21;
  }

  int InternalSample()
  {
    int a = inext + 1;
    if a >= 56 { a = 1; }
    int b = inextp + 1;
    if b >= 56 { b = 1; }
    int r = SeedArray[a] - SeedArray[b];
    if r == MBIG { r -= 1; }
    if r < 0 { r += int.MaxValue; }
    SeedArray[a] = r;
    inext = a;
    inextp = b;
    return r;
  }

  double Sample() { return double(InternalSample()) * 4.656612875245797e-10d; }

  double GetSampleForLargeRange()
  {
    int r = InternalSample();
    if InternalSample() % 2 == 0 { r = -r; }
    return (double(r) + 2147483646.0d) / 4294967293.0d;
  }

  int Next() { return InternalSample(); }
}
