enum Plain { A, B, C }
enum Counted { A = 5, B, C = 0x10, D }
enum Hex { X = 0X1f }
