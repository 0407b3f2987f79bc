class Collections
{
  void EmptyTyped() { int[] empty = []; }
  void EmptyUntyped() { var untyped = []; }
  void Mixed() { var mixed = [1, 1.5]; }
  void MixedFloats() { float[] floats = [1, 1.5]; }
  void Named() { var named = ["a" : 1, "b" : 2]; Map<string, int> copy = named; }
  void Wrong() { Map<string, string> wrong = ["a" : 1]; }
  void EmptyMapTyped() { Map<string, int> typed = [:]; }
  void EmptyMapUntyped() { var untyped = [:]; }
  void Ranges() { var r = 1..<10; var closed = 1...10; var down = 10..>1; }
  void FloatBound(float f) { var bound = f..<10; }
}
