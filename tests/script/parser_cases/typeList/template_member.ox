.Add<int>(int, string)
