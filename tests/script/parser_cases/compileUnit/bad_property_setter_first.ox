class C { int X { set; get; } }
