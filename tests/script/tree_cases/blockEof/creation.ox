x = new Foo; x = new Foo(); x = new Foo(1) { a = 2 }; x = new Point(1) { x = 2, y = 3 };
x = new Foo() { void f() { } int n; static void g() { } };
x = new List < int > (3) { int a, b; };
