Add(int,)
