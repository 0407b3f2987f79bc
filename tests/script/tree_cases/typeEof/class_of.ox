Class<Foo>
