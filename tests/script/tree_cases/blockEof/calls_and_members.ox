f(); f(x, 1); a.f(x);
x = default(int); x = default(Foo); x = default(a, b); x = default(a.b); x = default();
x = a?.b; x = a.b; x = a[i]; x = (x); x = a.Cast<int>; x = a.f<int, Foo>(1);
