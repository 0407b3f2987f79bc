enum E { A, B = 5, C, D = 0x1F, F = 5L, G = 0x1FL }
