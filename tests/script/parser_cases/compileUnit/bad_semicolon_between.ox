class A { } ; class B { }
