Class<ref Foo>
