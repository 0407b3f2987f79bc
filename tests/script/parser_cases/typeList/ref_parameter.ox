Add(ref int)
