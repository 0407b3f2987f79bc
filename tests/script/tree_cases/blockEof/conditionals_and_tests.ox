x = c ? a : b; x = a ?? b; x = a ?? b ?? c;
x = y is Foo f; x = y as Foo; x = y is List<int>;
f(ref a.b, ref c, ref g(), ref a[i]);
