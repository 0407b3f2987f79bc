class C {
  int P => 1;
  int Q { get; set; }
  int R { get; }
  int V { get { return v; } set { v = newValue; } }
  static int W { get => 2; }
}
