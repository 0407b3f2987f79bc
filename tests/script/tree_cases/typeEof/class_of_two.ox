Class<A,B>
